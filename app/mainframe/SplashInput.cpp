#include "app/mainframe/SplashInput.h"

#include "app/mainframe/CSplashWnd.h"
#include "app/mainframe/ShellDialogs.h"

#include <QCoreApplication>

SplashInput::SplashInput(QObject& owner) : QObject(&owner)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool SplashInput::eventFilter(QObject* receiver, QEvent* event)
{
    return CSplashWnd::PreTranslateAppMessage(event) || skSplashWnd::PreTranslateAppMessage(event) ||
           QObject::eventFilter(receiver, event);
}
