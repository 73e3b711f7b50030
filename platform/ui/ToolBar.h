#pragma once
// A tool bar built from a tool bar record of the current resource module. Each button carries its
// command number and runs it along the frame's command route; the bar's update pass enables and
// checks the buttons through the same route, as menus are updated.
//
// The string of a button's number gives its texts: the part before the line feed is the prompt
// shown in the status bar while the pointer rests on the button, the part after it the tool tip.
// The faces are cut from the bitmap of the bar's number, one button size each, left to right,
// separators taking none; light grey (192, 192, 192) in a face shows the button's own colour.
// A button without a face (no bitmap, or a bitmap too small for it) shows its tool tip as text,
// else its prompt, else its number.

#include <QToolBar>

namespace platform::ui {
class CommandRoute;
}

class CToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CToolBar(QWidget* pParentWnd = nullptr);

    // Replaces the buttons with those of tool bar nIDResource; false when the module has no such
    // tool bar (the bar is then left empty).
    bool LoadToolBar(unsigned nIDResource, platform::ui::CommandRoute* route);

    // Runs the update step of every button; with disableIfNoHandler a button that nothing on the
    // route handles is disabled.
    void OnUpdateCmdUI(bool disableIfNoHandler);

private:
    platform::ui::CommandRoute* m_route = nullptr;
};
