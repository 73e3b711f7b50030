/*
 * Shows the wizard's menu and pages as modal dialogs and passes their results back to the caller.
 * Pages with values go through RunPage, which uses one function for both directions: it fills the
 * page before it shows and reads it back afterwards. Requests that concern the rest of the program
 * go to the functions given in Actions, and an empty one is passed over.
 */
#include "app/startmenu/StartWizardDialogs.h"

#include "app/startmenu/skWizardDialog1.h"
#include "app/startmenu/skWizardPages.h"

namespace {

// One value between a wizard page and the caller: into the page before it shows, back once the
// user goes on.
template <class T>
void Exchange(bool taken, T& pageValue, T& value)
{
    // One list of Exchange calls describes both directions, so a value added to a page cannot be
    // filled in and then forgotten on the way back.
    if (taken)
        value = pageValue;
    else
        pageValue = value;
}

// Runs a page with the caller's values; they take the page's values only when the user goes on.
template <class Page, class Values>
int RunPage(QWidget* parent, Values values)
{
    // The page object must outlive DoModal, because its members are read after the dialog has
    // closed.
    Page page(parent);
    values(page, false);
    const int result = page.DoModal();
    // With any other result the caller's values stay as they were, and what was entered on the
    // page is dropped.
    if (result == WizardPage::kNext)
        values(page, true);
    return result;
}

} // namespace

StartWizardDialogs::StartWizardDialogs(IStartMenuHost& host, QWidget* parent, Actions actions)
    : m_host(host), m_parent(parent), m_actions(std::move(actions))
{
}

int StartWizardDialogs::ShowMenu(bool plainMenu)
{
    // Both menus get the host, which they question while they run; the later pages need only the
    // parent window.
    if (plainMenu) {
        skWizardDialog1 menu(m_host, m_parent);
        return menu.DoModal();
    }
    skWizardDialog1Rss menu(m_host, m_parent);
    return menu.DoModal();
}

int StartWizardDialogs::ShowShapePage(int& shape, int& orientation)
{
    return RunPage<skWizardDialog2>(m_parent, [&](auto& page, bool taken) {
        Exchange(taken, page.m_shape, shape);
        Exchange(taken, page.m_orientation, orientation);
    });
}

int StartWizardDialogs::ShowSizePage(int shape, int orientation, std::array<double, 6>& sizes, int& inner)
{
    return RunPage<skWizardDialog3>(m_parent, [&](auto& page, bool taken) {
        // Shape and orientation are parameters by value, so what comes back from the page changes
        // only these copies; the sizes and the inner value reach the caller.
        Exchange(taken, page.m_shape, shape);
        Exchange(taken, page.m_orientation, orientation);
        Exchange(taken, page.m_sizes, sizes);
        Exchange(taken, page.m_inner, inner);
    });
}

int StartWizardDialogs::ShowEnvironmentPage(double& ceilingHeight, double& gridWidth)
{
    return RunPage<skWizardDialog35>(m_parent, [&](auto& page, bool taken) {
        Exchange(taken, page.m_ceilingHeight, ceilingHeight);
        Exchange(taken, page.m_gridWidth, gridWidth);
    });
}

int StartWizardDialogs::ShowConfirmPage()
{
    skWizardDialog4 page(m_parent);
    return page.DoModal();
}

int StartWizardDialogs::ShowUnderlayNotice()
{
    skWizardDialog15 page(m_parent);
    return page.DoModal();
}

bool StartWizardDialogs::OpenFile(bool sample)
{
    // Calling an empty std::function throws, so it is tested first; without an action the answer
    // is false, as when no file was opened.
    return m_actions.openFile && m_actions.openFile(sample);
}

void StartWizardDialogs::ZoomAll()
{
    if (m_actions.zoomAll)
        m_actions.zoomAll();
}

void StartWizardDialogs::ShowLayerTab(int layer)
{
    if (m_actions.showLayerTab)
        m_actions.showLayerTab(layer);
}

void StartWizardDialogs::RedrawAssistPalette()
{
    if (m_actions.redrawAssistPalette)
        m_actions.redrawAssistPalette();
}
