// The document's 3D pass reaches the 3D window of the main frame through the application.
#include "app/shell/CCorbelApp.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/MainFrameWindows.h"
#include "app/mainframe/ShellDialogs.h"
#include "planview/dialogs/skViewPointNameDialog.h"
#include "platform/ui/MessageBox.h"

IFrame3DWindow* CCorbelApp::Open3DWindow() const
{
    const auto* windows = dynamic_cast<const MainFrameWindows*>(m_windows);
    const CMainFrame* frame = windows ? windows->Frame() : nullptr;
    IFrame3DWindow* window = frame ? frame->Get3DWindow() : nullptr;
    return window && window->IsWindow() ? window : nullptr;
}

bool CCorbelApp::RefreshAllObjects3D()
{
    IFrame3DWindow* window = Open3DWindow();
    return window && window->RefreshAllObjects3D();
}

void CCorbelApp::Begin3DPass()
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->Begin3DPass();
}

void CCorbelApp::MakeObject3D(skPrimitive& object)
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->MakeObject3D(object);
}

void CCorbelApp::ApplyObjectState(skPrimitive& object)
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->ApplyObjectState(object);
}

void CCorbelApp::HideObject3D(skPrimitive& object, bool keep)
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->HideObject3D(object, keep);
}

void CCorbelApp::End3DPass()
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->End3DPass();
}

void CCorbelApp::Close3DWindow()
{
    if (IFrame3DWindow* window = Open3DWindow())
        window->Close3DWindow();
}

bool CCorbelApp::AskViewPointName(const sk3DViewPointArray& existing, QString& name, QWidget* parent)
{
    skViewPointNameDialog dialog(&existing, parent);
    dialog.m_name = name;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    name = dialog.m_name;
    return true;
}

void CCorbelApp::ShowHelpPage(const QString& page, QWidget* parent)
{
    CDlgHtmlHelpView dialog(GetProgramFolder(), page, parent);
    dialog.DoModal();
}
