// Bitmap push buttons: the hover bitmap while the mouse rests on the button, the pressed look
// held after a click until the mouse leaves, and file bitmaps all or none.
#include "palettes/skBitmapButton.h"

#include "PaletteTestHost.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using palettetest::TestHost;

namespace {

void Send(QWidget& w, QEvent::Type type, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF p(5, 5);
    QMouseEvent event(type, p, w.mapToGlobal(p), button, button == Qt::NoButton ? Qt::NoButton : button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

void Leave(QWidget& w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

TEST(skBitmapButtonEx, LoadsAllFourFilesOrNone)
{
    TestHost host;
    for (const char* name : {"n.bmp", "s.bmp", "f.bmp", "h.bmp"})
        host.Picture(QLatin1String(name), 40, 20);
    auto path = [&host](const char* name) { return host.folder.filePath(QLatin1String(name)); };
    skBitmapButtonEx button;
    EXPECT_EQ(button.LoadImageFiles(path("n.bmp"), path("s.bmp"), path("f.bmp"), path("h.bmp")), 1);
    EXPECT_EQ(button.sizeHint(), QSize(40, 20));
    EXPECT_EQ(button.LoadImageFiles(path("n.bmp"), path("s.bmp"), path("missing.bmp"), path("h.bmp")), 0);
    for (int i = 0; i < skBitmapButton::BitmapCount; ++i)
        EXPECT_TRUE(button.GetBitmap(skBitmapButton::Bitmap(i)).isNull()) << i;
}

TEST(skBitmapButton, HoverShowsUntilLeftAndAClickHoldsThePressedLook)
{
    TestHost host;
    for (const char* name : {"n.bmp", "s.bmp", "f.bmp", "h.bmp"})
        host.Picture(QLatin1String(name), 40, 20);
    auto path = [&host](const char* name) { return host.folder.filePath(QLatin1String(name)); };

    // Without a hover bitmap nothing shows over the button.
    skBitmapButtonEx plain;
    plain.resize(40, 20);
    Send(plain, QEvent::MouseMove);
    EXPECT_FALSE(plain.IsHoverShown());

    skBitmapButtonEx button;
    ASSERT_EQ(button.LoadImageFiles(path("n.bmp"), path("s.bmp"), path("f.bmp"), path("h.bmp")), 1);
    button.resize(40, 20);
    button.show();
    Send(button, QEvent::MouseMove);
    EXPECT_TRUE(button.IsHoverShown());

    Send(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(button.CurrentOverlay(), button.GetBitmap(skBitmapButton::Selected));
    Send(button, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_TRUE(button.IsHeldPressed());
    EXPECT_EQ(button.CurrentBitmap(), button.GetBitmap(skBitmapButton::Selected));

    // Held pressed: no hover; leaving draws it normally and hovering works again.
    Leave(button);
    EXPECT_FALSE(button.IsHeldPressed());
    EXPECT_FALSE(button.IsHoverShown());
    Send(button, QEvent::MouseMove);
    EXPECT_TRUE(button.IsHoverShown());
}
