#include "app/mainframe/PlanFocusKeeper.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

PlanFocusKeeper::PlanFocusKeeper(QWidget& frame, std::function<void()> focusPlan)
    : QObject(&frame), m_frame(frame), m_focusPlan(std::move(focusPlan))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool PlanFocusKeeper::eventFilter(QObject* receiver, QEvent* event)
{
    if (!m_pending && HandsBackTheKeys(receiver, event)) {
        // Once the closing has settled (the next dialog of a command may already be open).
        m_pending = true;
        QTimer::singleShot(0, this, [this] { ReturnFocus(); });
    }
    return false;
}

bool PlanFocusKeeper::HandsBackTheKeys(QObject* receiver, const QEvent* event) const
{
    // The frame taking input again (after a wizard or the 3D window's start): its disabling moved
    // the focus off the plan.
    if (receiver == &m_frame)
        return event->type() == QEvent::EnabledChange && m_frame.isEnabled();
    auto* window = qobject_cast<QWidget*>(receiver);
    if (event->type() != QEvent::Hide || !window || !window->isWindow())
        return false;
    // A menu (of the menu bar, a bar or a context menu), or a dialog of the main window. A text
    // field's own menu (cut, copy, paste) leaves the keys in the field.
    const QWidget* parent = window->parentWidget();
    const QWidget* owner = parent ? parent->window() : nullptr;
    const bool textField = qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QTextEdit*>(parent) ||
                           qobject_cast<const QPlainTextEdit*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
    return (qobject_cast<QMenu*>(window) && !textField) || (qobject_cast<QDialog*>(window) && owner == &m_frame);
}

void PlanFocusKeeper::ReturnFocus()
{
    m_pending = false;
    if (!m_frame.isVisible() || !m_frame.isEnabled() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    // Another top-level window of the program (the 3D window, a table) keeps the keyboard.
    const QWidget* active = QApplication::activeWindow();
    if (active && active != &m_frame)
        return;
    if (!active)
        m_frame.activateWindow();
    m_focusPlan();
}
