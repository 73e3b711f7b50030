// The View menu's bar toggles, the search box and the drop-down tool bar, and the Help menu's web
// pages, quick guide, feedback mail and questionnaire, and the closing item of the context menus.
#include "app/mainframe/CMainFrame.h"

#include "app/mainframe/skStatusBar.h"
#include "app/settings/AppSettings.h"
#include "core/util/ShellOpen.h"
#include "palettes/skToolBarEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolBar.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QToolBar>

namespace {

constexpr unsigned kMainToolBarCommand = 33290;
constexpr unsigned kEditToolBarCommand = 32894;
constexpr unsigned kStatusBarCommand = 59393;
constexpr unsigned kPartPaletteCommand = 32895;
constexpr unsigned kSearchBoxCommand = 33357;
constexpr unsigned kCloseMenuCommand = 32911;
constexpr unsigned kQuickGuideCommand = 33023;
constexpr unsigned kFeedbackMailCommand = 33032;
constexpr unsigned kQuestionnaireCommand = 33044;
constexpr unsigned kNoMailerString = 38329;
constexpr unsigned kMailFailedString = 38333;

// The web pages of the Help menu: link files of the program folder's WebPage folder.
struct WebPage
{
    unsigned command;
    const char* file;
};
constexpr WebPage kWebPages[] = {
    {33024, "HOMEPAGE.url"}, {33026, "product.url"}, {33027, "support.url"},  {33179, "PartsDL.url"},
    {33283, "ZIR.url"},      {33029, "dl.url"},      {33025, "feedback.url"}, {33083, "knowhow.url"},
};

} // namespace

void CMainFrame::MapViewCommands()
{
    // The bars sit in strips of the frame's top area; the strip shows and hides with its bar.
    auto strip = [this](const char* name) { return findChild<QToolBar*>(QLatin1String(name)); };
    auto toggleStrip = [this, strip](const char* name) {
        if (QToolBar* bar = strip(name)) {
            bar->setVisible(bar->isHidden());
            ArrangePalettes();
        }
    };
    auto tickStrip = [strip](const char* name, CCmdUI* ui) {
        const QToolBar* bar = strip(name);
        ui->SetCheck(bar && !bar->isHidden());
    };
    MapCommand(kMainToolBarCommand, [toggleStrip] { toggleStrip("MainToolBar"); });
    MapUpdate(kMainToolBarCommand, [tickStrip](CCmdUI* ui) { tickStrip("MainToolBar", ui); });
    MapCommand(kEditToolBarCommand, [this, toggleStrip] {
        if (!m_app.GetSettings().noEditToolbar)
            toggleStrip("EditToolBar");
    });
    MapUpdate(kEditToolBarCommand, [this, tickStrip](CCmdUI* ui) {
        if (!m_app.GetSettings().noEditToolbar)
            tickStrip("EditToolBar", ui);
    });
    MapCommand(kStatusBarCommand, [this] {
        if (m_statusBar) {
            m_statusBar->setVisible(m_statusBar->isHidden());
            ArrangePalettes();
        }
    });
    MapUpdate(kStatusBarCommand, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar && !m_statusBar->isHidden()); });
    MapCommand(kPartPaletteCommand, [this] { ShowPalette(PaletteId::Part, !IsPaletteVisible(PaletteId::Part)); });
    MapUpdate(kPartPaletteCommand, [this](CCmdUI* ui) { ui->SetCheck(IsPaletteVisible(PaletteId::Part)); });

    MapCommand(kSearchBoxCommand, [this] {
        QComboBox* search = m_toolBarEdit ? m_toolBarEdit->GetSearchCombo() : nullptr;
        if (search && !m_app.GetSettings().noEditToolbar)
            search->setFocus(Qt::ShortcutFocusReason);
    });
    MapCommand(kDropDownToolBarCommand, [this] { ShowDropDownToolBar(); });
    // A context menu's last item only closes the menu, which choosing it has done.
    MapCommand(kCloseMenuCommand, [] {});

    for (const WebPage& page : kWebPages) {
        const QString file = QLatin1String(page.file);
        MapCommand(page.command, [this, file] {
            OpenWebPageLink(QDir(m_app.GetProgramFolder()).filePath(QStringLiteral("WebPage/") + file));
        });
    }
    MapCommand(kQuickGuideCommand, [this] { OpenPdfFile(QDir(m_app.GetProgramFolder()).filePath(QStringLiteral("cbqg.pdf"))); });
    MapCommand(kQuestionnaireCommand,
               [this] { OpenTextFile(QDir(m_app.GetProgramFolder()).filePath(QStringLiteral("cbenq.txt"))); });
    MapCommand(kFeedbackMailCommand, [] {
        const int result = LaunchMailProgram();
        if (result == ShellOpenNoCommand)
            AfxMessageBox(kNoMailerString, platform::ui::MB_OK);
        else if (result != ShellOpenStarted)
            AfxMessageBox(kMailFailedString, platform::ui::MB_OK);
    });
}

void CMainFrame::ShowDropDownToolBar()
{
    if (!m_dropDownToolBar || m_dropDownToolBar->isVisible() || !m_toolBarEdit || m_app.GetSettings().noEditToolbar)
        return;
    // Floated with its top-left corner at the pop-up button's lower left.
    QPoint at = m_toolBarEdit->mapToGlobal(QPoint(0, m_toolBarEdit->height()));
    if (const CBarButton* button = m_toolBarEdit->GetPopupButtonItem())
        at = m_toolBarEdit->mapToGlobal(QPoint(button->GetRect()->left, button->GetRect()->bottom));
    m_dropDownToolBar->move(at);
    m_dropDownToolBar->show();
    m_dropDownToolBar->raise();
    m_dropDownToolBar->setFocus();
}
