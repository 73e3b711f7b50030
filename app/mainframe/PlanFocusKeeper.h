// The keyboard goes back to the plan when a dialog or a menu of the main window closes, as it does
// in a frame whose view takes the focus on activation: the plan's keys (Home, PageUp, Ctrl+S...)
// then reach the plan, never a bar's control that Qt would otherwise hand the focus to.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class PlanFocusKeeper : public QObject
{
public:
    // Watches the application's windows while frame lives; focusPlan gives the plan the focus.
    PlanFocusKeeper(QWidget& frame, std::function<void()> focusPlan);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // Whether the event closes a menu or a dialog of the frame, or gives the frame input again.
    bool HandsBackTheKeys(QObject* receiver, const QEvent* event) const;
    void ReturnFocus();

    QWidget& m_frame;
    std::function<void()> m_focusPlan;
    bool m_pending = false;
};
