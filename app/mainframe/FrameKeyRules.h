// Which keys typed in the main frame's window its accelerators may take: none typed into the search
// word's box, and Enter, Space, the page keys, End, Home and the arrows only in the plan (the frame's
// central widget); in a palette, a tool bar or a list those stay with the control.
#pragma once

#include <QObject>

#include <functional>

class QMainWindow;
class QWidget;

class FrameKeyRules : public QObject
{
public:
    // Watches the application's key overrides for the frame's lifetime; searchBox answers the
    // search word's edit box (or null).
    FrameKeyRules(QMainWindow& frame, std::function<QWidget*()> searchBox);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QMainWindow& m_frame;
    std::function<QWidget*()> m_searchBox;
};
