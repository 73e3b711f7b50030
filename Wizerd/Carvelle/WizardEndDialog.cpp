/*
 * Gives the button for another cabinet its own dialog result, and runs the folder picker, which
 * takes its start folder from platform::paths and reports the choice back there.
 */
#include "Wizerd/Carvelle/WizardEndDialog.h"

#include "platform/paths/DialogFolders.h"

#include <QFileDialog>

namespace carvelle {

namespace {
constexpr unsigned kWizardEndTemplate = 203;
constexpr unsigned kAnotherCabinetButton = 1115;
} // namespace

CDlgWizardEnd::CDlgWizardEnd(QWidget *parent) : CDialog(kWizardEndTemplate, parent)
{
    MapCommand(kAnotherCabinetButton, [this] { EndDialog(AnotherCabinet); });
}

QString BrowseOutputFolder(QWidget *owner)
{
    const QString folder = QFileDialog::getExistingDirectory(owner, QStringLiteral(u"出力先フォルダの指定"),
                                                             platform::paths::DialogStartFolder());
    // Also runs after a cancel, when folder is empty.
    platform::paths::RememberDialogChoice(folder);
    return folder;
}

} // namespace carvelle
