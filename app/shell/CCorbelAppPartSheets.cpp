// The program's share of the part property sheets' context: the sheet class that owns the pages
// plug-ins add, the settings the pages show, customizer event 47 and the question before the sheet
// closes for the storage-contents window.

#include "app/customizer/PropertyEvents.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/shell/CCorbelApp.h"
#include "app/shell/IAppWindows.h"
#include "parts/sheets/PartSheetContext.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CDlgClosePropertyConfirm.h"

#include <QApplication>

void CCorbelApp::CompletePartSheetContext(PartSheetContext& context)
{
    PartSheetSettings& settings = context.settings;
    settings.editionType = m_editionType;
    settings.enableUserProperty = m_settings.enableUserProperty != 0;
    settings.tableTitle = GetPlugInTableTitle();
    context.createSheet = [](unsigned caption, QWidget* parent) {
        return std::make_unique<skPropertySheet>(caption, parent);
    };
    // The plug-ins hear of the main window, whichever window the sheet opens over.
    const std::uint64_t mainWindow = m_windows ? m_windows->MainWindowHandle() : 0;
    context.addPlugInPages = [mainWindow](CPropertySheet& sheet) { RaisePartSheetPages(mainWindow, sheet); };
    // The sheet closes once the user agrees, unless the hint was switched off; its box switches it
    // off for the next time, whichever button ends it.
    context.confirmStorageContents = [this] {
        if (!m_settings.promptClosePropertyDlg)
            return true;
        CDlgClosePropertyConfirm dialog(QApplication::activeModalWidget());
        const bool agreed = dialog.DoModal() == platform::ui::IDOK;
        m_settings.promptClosePropertyDlg = dialog.m_dontShow ? 0 : 1;
        return agreed;
    };
}
