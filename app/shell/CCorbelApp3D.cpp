// The dialogs the 3D window asks the application for: a view point's name, the wait while it
// starts and a help page.
#include "app/shell/CCorbelApp.h"

#include "app/mainframe/ShellDialogs.h"
#include "app/shell/IAppWindows.h"
#include "planview/dialogs/skViewPointNameDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QFileInfo>

namespace {

// "ヘルプページ %1 が見つかりません。"
constexpr unsigned kHelpPageMissing = 39197;

} // namespace

bool CCorbelApp::AskViewPointName(const sk3DViewPointArray& existing, QString& name, QWidget* parent)
{
    skViewPointNameDialog dialog(&existing, parent);
    dialog.m_name = name;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    name = dialog.m_name;
    return true;
}

void CCorbelApp::ShowStartUpWait(QWidget* frame, bool visible)
{
    skSplashWnd::SetEnabled(visible);
    if (visible && !skSplashWnd::Current())
        skSplashWnd::Show(frame, skSplashWnd::k3DWindowTemplate);
}

void CCorbelApp::PostMainWindowCommand(unsigned id)
{
    if (m_windows)
        m_windows->PostFrameCommand(id);
}

void CCorbelApp::EndStartUpWait()
{
    delete skSplashWnd::Current();
}

void CCorbelApp::ShowHelpPage(const QString& page, QWidget* parent)
{
    // A missing page is said, never shown as an empty dialog.
    const QString path = CDlgHtmlHelpView::PagePath(GetProgramFolder(), page);
    if (!QFileInfo::exists(path)) {
        platform::ui::ShowMessageBox(parent, platform::ui::LoadString(kHelpPageMissing).arg(path), GetAppName(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    CDlgHtmlHelpView dialog(GetProgramFolder(), page, parent);
    dialog.DoModal();
}
