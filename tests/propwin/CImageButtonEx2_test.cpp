/*
 * Drives a picture button with mouse events made by hand and reads back which picture it shows.
 * Three files of one colour each stand for the normal, hover and pressed states, so a single pixel
 * tells the state. A second test draws a framed picture at several button sizes and looks at its
 * edges. Pictures are loaded before the button is sized or shown, and its state is reset before
 * the first check.
 */
#include "propwin/CImageButtonEx2.h"
#include "support/WindowWait.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString writePicture(const QTemporaryDir& dir, const QString& name, QColor colour, QSize size = {40, 20})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "BMP");
    return path;
}

// Sends a move straight to the widget without moving the real cursor. sendEvent returns after the
// event is handled, so the caller can check the state at once.
void moveTo(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton,
                     QApplication::mouseButtons(), Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The event's set of held buttons describes the moment after it: left is down after a press and no
// longer down after a release.
void press(QWidget& widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(CImageButtonEx2, StatesPicturesAndClicks)
{
    QTemporaryDir dir;
    const QString normal = writePicture(dir, "n.bmp", Qt::white), hover = writePicture(dir, "h.bmp", Qt::blue),
                  pressed = writePicture(dir, "p.bmp", Qt::red);
    QWidget parent;
    CImageButtonEx2 button(&parent, 124);
    // Equal paths share one picture; a missing one leaves its state on the normal picture.
    EXPECT_TRUE(button.SetImages(normal, normal, normal));
    EXPECT_EQ(button.LoadedImages(), 1);
    EXPECT_FALSE(button.SetImages(normal, hover, dir.filePath("missing.bmp")));
    // The normal picture is required: without it the load keeps nothing, not even the hover and
    // pressed pictures that could be read.
    EXPECT_FALSE(button.SetImages(dir.filePath("missing.bmp"), hover, pressed));
    EXPECT_EQ(button.LoadedImages(), 0);
    ASSERT_TRUE(button.SetImages(normal, hover, pressed));
    // Takes the 40 x 20 of the pictures, which the positions used below rely on.
    button.SizeToImage();
    EXPECT_EQ(button.size(), QSize(40, 20));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, kWindowWaitMs));

    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const auto colour = [&] { return QColor(button.CurrentImage().toImage().pixel(1, 1)); };
    button.ResetState(); // the platform's cursor may have entered the button as it was shown
    EXPECT_EQ(colour(), QColor(Qt::white));
    moveTo(button, {5, 5});
    EXPECT_EQ(colour(), QColor(Qt::blue));
    press(button, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(colour(), QColor(Qt::red));
    press(button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);

    // A press that leaves the button is cancelled; coming back does not press it again.
    press(button, QEvent::MouseButtonPress, {5, 5});
    // x = 100 lies outside the 40-pixel-wide button, so the press is given up here and the release
    // further down makes no second click.
    moveTo(button, {100, 5});
    moveTo(button, {5, 5});
    press(button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);

    button.ResetState();
    button.setEnabled(false);
    EXPECT_EQ(colour(), QColor(Qt::white)) << "no disabled picture: the normal one";
}

// A button placed at another size than its picture (the close button beside a part without a photo
// stands at 64 x 18 with a 59 x 20 picture) shows the picture's whole frame, not a cut of it.
TEST(CImageButtonEx2, APictureOfAnotherSizeIsShownWhole)
{
    QTemporaryDir dir;
    QImage framed(59, 20, QImage::Format_RGB32);
    framed.fill(Qt::white);
    // Black border two pixels thick around a white inside, first the rows, then the columns.
    for (int x = 0; x < framed.width(); ++x)
        for (int y : {0, 1, 18, 19})
            framed.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 0; y < framed.height(); ++y)
        for (int x : {0, 1, 57, 58})
            framed.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = dir.filePath("framed.bmp");
    ASSERT_TRUE(framed.save(path, "BMP"));
    QWidget parent;
    CImageButtonEx2 button(&parent, 124);
    ASSERT_TRUE(button.SetImages(path, path, path));
    // Drawn unscaled from the corner at 64 x 18, the picture would end at column 58 and lose its
    // rows 18 and 19, so the right and bottom edges would not be dark.
    for (const QSize size : {QSize(64, 18), QSize(58, 20), QSize(59, 20)}) {
        button.resize(size);
        const QImage shown = button.grab().toImage();
        ASSERT_EQ(shown.size(), size);
        // Scaling can blend the black border with the white inside, so below half brightness
        // counts as dark.
        const auto dark = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 128; };
        for (const QPoint edge : {QPoint(size.width() / 2, 0), QPoint(size.width() / 2, size.height() - 1),
                                  QPoint(0, size.height() / 2), QPoint(size.width() - 1, size.height() / 2)})
            EXPECT_TRUE(dark(edge.x(), edge.y())) << size.width() << "x" << size.height() << " at " << edge.x() << ","
                                                  << edge.y();
        // A light centre shows that the dark edges come from the border and not from a button that
        // is dark all over.
        EXPECT_FALSE(dark(size.width() / 2, size.height() / 2));
    }
}
