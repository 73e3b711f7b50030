#include "reports/tallies/FixturesTally.h"

#include "platform/ui/MessageBox.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountTableSettings.h"
#include "reports/tallies/PartCountTallies.h"
#include "reports/tallies/skPartCountTableDialog.h"

std::unique_ptr<skTable> MakeMultiFilePartsCountTable(CCorbelDoc& document, const TableSettings& settings,
                                                      PartCountTableSettings& stored,
                                                      const FixturesTallyOptions& options)
{
    QWidget* owner = options.host.mainWindow ? options.host.mainWindow() : nullptr;
    skPartCountTableDialog dialog(stored, options.editionType, owner);
    const int answer = dialog.DoModal();
    if (answer != platform::ui::IDOK && answer != int(skPartCountTableDialog::IDC_MULTI_FILE))
        return nullptr;
    PartCountTableSettings chosen = dialog.m_settings;
    chosen.Normalize();
    if (answer == platform::ui::IDOK || options.editionType == 2) {
        stored = chosen;
        SavePartCountTableSettings(stored);
        return BuildPartCountTable(document, settings, stored, options.shownLayersOnly, true);
    }
    // The chosen columns count for every file of the run; the file list and label choice follow
    // the file list dialog.
    auto keepChoices = [&stored, chosen] {
        const QStringList files = stored.MultiFiles;
        const std::int32_t officeName = stored.OfficeName;
        stored = chosen;
        stored.MultiFiles = files;
        stored.OfficeName = officeName;
        SavePartCountTableSettings(stored);
    };
    return RunMultiFileTable(document, options.host, {stored.MultiFiles, stored.OfficeName, keepChoices},
                             [&](CCorbelDoc& file) {
                                 return BuildPartCountTable(file, settings, chosen, options.shownLayersOnly, false);
                             });
}
