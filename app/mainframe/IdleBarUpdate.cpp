/*
 * Runs an update callback when the event loop is about to wait and input has arrived since the
 * last run. The application-wide filter marks the state stale, and OnIdle, called on the
 * dispatcher's aboutToBlock, uses up the mark.
 */
#include "app/mainframe/IdleBarUpdate.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

IdleBarUpdate::IdleBarUpdate(QObject& owner, std::function<void()> update)
    : QObject(&owner), m_update(std::move(update))
{
    QCoreApplication::instance()->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnIdle(); });
}

bool IdleBarUpdate::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        m_stale = true;
        break;
    default:
        break;
    }
    return false;
}

void IdleBarUpdate::OnIdle()
{
    // An update rule that opens a box would block here again.
    if (m_updating)
        return;
    // The program's own loop is the outermost one that runs (level 1).
    const bool nested = QThread::currentThread()->loopLevel() > 1;
    // After an update made inside a nested loop, such as a dialog's, the outermost loop updates
    // once more at its next idle.
    if (!nested && m_staleOutside) {
        m_staleOutside = false;
        m_stale = true;
    }
    if (!m_stale)
        return;
    // Cleared before the callback, so input that arrives while it runs asks for another update.
    m_stale = false;
    if (nested)
        m_staleOutside = true;
    m_updating = true;
    m_update();
    m_updating = false;
}
