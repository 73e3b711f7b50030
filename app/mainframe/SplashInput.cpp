/*
 * Filters the application's events for both splash windows; the start-up splash is asked first,
 * and a press it takes never reaches the wait dialog. Without an application object nothing is
 * installed.
 */
#include "app/mainframe/SplashInput.h"

#include "app/mainframe/CSplashWnd.h"
#include "app/mainframe/ShellDialogs.h"

#include <QCoreApplication>

SplashInput::SplashInput()
{
    LookFirst();
}

void SplashInput::LookFirst()
{
    // Installed again, a watcher moves before all others.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool SplashInput::eventFilter(QObject* receiver, QEvent* event)
{
    return CSplashWnd::PreTranslateAppMessage(event) || skSplashWnd::PreTranslateAppMessage(event) ||
           QObject::eventFilter(receiver, event);
}
