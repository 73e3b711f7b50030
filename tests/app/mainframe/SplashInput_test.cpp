// A key or mouse press while the start-up splash or the wait dialog shows takes that window away
// and reaches nothing else; the next press goes where it was sent.
#include "app/mainframe/CSplashWnd.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/mainframe/SplashInput.h"
#include "elements/ResourceDialogTest.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window that counts the presses it is given.
class Target : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

void press(Target& target, bool key)
{
    if (key) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&target, &event);
    } else {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
    }
}

QWidget* startSplash(const QString& folder)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString path = folder + QStringLiteral("/SPLASH.BMP");
    EXPECT_TRUE(picture.save(path, "BMP"));
    // The file's picture: no plug-in is asked (a main frame made before may have named one).
    CSplashWnd::SetCustomizer(nullptr);
    CSplashWnd::SetSplashFlag(true);
    CSplashWnd::ShowSplashScreen(nullptr, path, 0, 0);
    CSplashWnd::SetSplashFlag(false);
    return CSplashWnd::Current();
}

QWidget* startWait(QWidget& parent)
{
    skSplashWnd::SetEnabled(true);
    skSplashWnd::Show(&parent, skSplashWnd::k3DWindowTemplate);
    skSplashWnd::SetEnabled(false);
    return skSplashWnd::Current();
}

// A later watcher of the application's input that takes every press.
class Swallower : public QObject
{
public:
    Swallower() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
    }
};

// The wait dialog is built from the resource library.
class SplashInputTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(SplashInputTest, APressTakesTheSplashOrTheWaitAwayAndReachesNothingElse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SplashInput input;
    Target target;
    const std::function<QWidget*()> starts[] = {[&] { return startSplash(folder.path()); },
                                                [&] { return startWait(target); }};
    for (const auto& start : starts)
        for (const bool key : {false, true}) {
            SCOPED_TRACE(testing::Message() << (&start == &starts[0] ? "splash, " : "wait, ") << (key ? "key" : "button"));
            const QPointer<QWidget> shown = start();
            ASSERT_TRUE(shown);
            ASSERT_TRUE(shown->isVisible());
            target.presses = 0;
            press(target, key);
            EXPECT_EQ(target.presses, 0);
            EXPECT_FALSE(CSplashWnd::Current());
            EXPECT_FALSE(skSplashWnd::Current());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!shown || !shown->isVisible());
            press(target, key);
            EXPECT_EQ(target.presses, 1);
        }
}

TEST_F(SplashInputTest, LookingFirstAgainItSeesPressesBeforeWatchersInstalledSince)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SplashInput input;
    Swallower later;
    Target target;
    ASSERT_TRUE(startSplash(folder.path()));
    press(target, true);
    EXPECT_TRUE(CSplashWnd::Current()) << "the later watcher took the press first";
    input.LookFirst();
    press(target, true);
    EXPECT_FALSE(CSplashWnd::Current());
}
