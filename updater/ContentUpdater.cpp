#include "updater/ContentUpdater.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "updater/ContentExtraction.h"
#include "updater/DeletionList.h"
#include "updater/EditionDialog.h"
#include "updater/Editions.h"
#include "updater/PartitionMove.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace updater {

namespace {
const QString kArchive = QStringLiteral("CBADD.LZH");
const QString kList = QStringLiteral("CBDELETE.LST");

void showMessage(const QString &text)
{
    platform::ui::ShowMessageBox(nullptr, text, platform::ui::LoadString(IDS_CAPTION), platform::ui::MB_OK);
}

std::optional<Edition> chooseEdition(bool ask, int &exitCode)
{
    const InstalledEditions installed = FindInstalledEditions();
    if (!installed.pro2 && !installed.pro3) {
        showMessage(platform::ui::LoadString(IDS_NOT_INSTALLED));
        exitCode = ExitNotInstalled;
        return std::nullopt;
    }
    if (installed.pro2 != installed.pro3)
        return installed.pro2 ? Edition::Pro2 : Edition::Pro3;
    if (!ask)
        return Edition::Pro3;
    CEditionDialog dialog;
    if (dialog.DoModal() != platform::ui::IDOK) {
        exitCode = ExitCancelled;
        return std::nullopt;
    }
    return dialog.GetEdition();
}

// Says what was applied, or what failed.
int finish(const UpdateReport &report)
{
    showMessage(report.Text());
    return report.IsClean() ? ExitApplied : ExitFailed;
}
} // namespace

int RunContentUpdate(const UpdateRun &run)
{
    const QDir folder(run.folder);
    const QString archive = folder.filePath(kArchive);
    const QString listPath = folder.filePath(kList);
    // Without either file there is nothing to apply: said before an edition is looked for or asked.
    if (!QFile::exists(archive) && !QFile::exists(listPath)) {
        showMessage(platform::ui::FormatString(IDS_NO_PACKAGE, run.package.isEmpty() ? run.folder : run.package));
        return ExitNoPackage;
    }
    int exitCode = ExitApplied;
    const std::optional<Edition> edition = chooseEdition(run.askEdition, exitCode);
    if (!edition)
        return exitCode;
    qInfo("nAppType=[%d]", int(*edition));

    UpdateReport report;
    const QString base = QDir::cleanPath(BaseFolder(*edition));
    if (base.isEmpty() || base == QLatin1String(".") || !QDir().mkpath(base)) {
        report.Add(IDS_CANNOT_WRITE, base);
        return finish(report);
    }
    // The whole package is checked before the first write: a refused member or list entry, or
    // a damaged archive header, changes nothing.
    std::optional<ContentPlan> content;
    if (QFile::exists(archive) && !(content = CheckContent(archive, base, report)))
        return finish(report);
    std::optional<DeletionList> deletions;
    const bool hasList = QFile::exists(listPath);
    if (hasList && !(deletions = ReadDeletionList(listPath, base, *edition, report)))
        return finish(report);
    // A member whose data prove damaged stops the run before any file is replaced or deleted.
    if (content && !ExtractContent(*content, base, report))
        return finish(report);
    if (*edition == Edition::Pro2)
        MovePartitionToParts(base, report);
    if (!hasList)
        return finish(report);
    ApplyDeletionList(*deletions, base, report);
    // Package files stay where something failed, so that the run can be repeated.
    if (run.removePackageFiles && report.IsClean()) {
        QFile::remove(listPath);
        QFile::remove(archive);
    }
    return finish(report);
}

} // namespace updater
