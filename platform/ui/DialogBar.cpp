/*
 * Hosts a template in a dock widget and shares its commands with the frame. Create stores the
 * route and builds the controls that OnUpdateCmdUI later walks. Clicks and updates both ask the
 * bar before the route.
 */
#include "platform/ui/DialogBar.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"

#include <QDockWidget>
#include <QMainWindow>

using namespace platform::ui;
using platform::resource::ControlKind;

CDialogBar::CDialogBar() : CDialog(0) {}

bool CDialogBar::Create(QMainWindow* pParentWnd, unsigned nIDTemplate, Qt::DockWidgetArea area, unsigned nID,
                        CommandRoute* route)
{
    // The constructor passed template number 0, so the real one has to be set before the build
    // reads it.
    SetTemplateId(nIDTemplate);
    m_nBarId = nID;
    m_route = route;
    if (!BuildFromTemplate())
        return false;
    m_dock = new QDockWidget(Template().caption, pParentWnd);
    // QMainWindow saves and restores dock positions by object name, so nID should be unique within
    // the frame and stable between runs.
    m_dock->setObjectName(QStringLiteral("bar%1").arg(nID));
    // The dock widget becomes the bar's parent and deletes the bar along with itself.
    m_dock->setWidget(this);
    pParentWnd->addDockWidget(area, m_dock);
    // Runs after docking, so an OnInitDialog override can already use GetDockWidget().
    InitDialog();
    return true;
}

void CDialogBar::OnUpdateCmdUI(bool disableIfNoHandler)
{
    // The bar's own map comes before the frame's route.
    CommandRoute withBar([this] {
        std::vector<CCmdTarget*> targets{this};
        if (m_route)
            for (CCmdTarget* t : m_route->targets())
                targets.push_back(t);
        return targets;
    });
    unsigned index = 0;
    for (const BuiltControl& c : Controls()) {
        const bool button = c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton ||
                            c.kind == ControlKind::CheckBox || c.kind == ControlKind::AutoCheckBox ||
                            c.kind == ControlKind::Auto3State || c.kind == ControlKind::RadioButton ||
                            c.kind == ControlKind::AutoRadioButton;
        if (button && c.id != 0xFFFF && c.id != 0) {
            CCmdUI ui;
            ui.m_nID = c.id;
            ui.m_nIndex = index;
            ui.m_pOther = c.widget;
            // A button the bar answers itself (its click notification) has a handler too.
            ui.DoUpdate(withBar, disableIfNoHandler && !HasNotifyHandler(c.id, Notify::Clicked));
        }
        // Counts the skipped controls too, so m_nIndex is the position in the template: a button
        // after one label gets 1.
        ++index;
    }
}

void CDialogBar::OnNotify(unsigned nID, Notify code)
{
    // Without a route, or when the bar has a handler of its own, the click takes the normal dialog
    // path, where IDOK and IDCANCEL still reach OnOK and OnCancel.
    if (code == Notify::Clicked && m_route && !HasNotifyHandler(nID, code) && !HasCommandHandler(nID)) {
        m_route->execute(nID);
        return;
    }
    CDialog::OnNotify(nID, code);
}
