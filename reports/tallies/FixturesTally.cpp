/*
 * Runs the settings dialog, then builds either one table for the open document or a joined table
 * over a list of files. Both ways use the columns chosen in the dialog but save them differently:
 * at once for the single table, through a callback for the joined one. The joined run adds up a
 * grand total beside the tables and writes it into the last row at the end.
 */
#include "reports/tallies/FixturesTally.h"

#include "platform/ui/MessageBox.h"
#include "reports/lists/TableNumbers.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountTableSettings.h"
#include "reports/tallies/PartCountTallies.h"
#include "reports/tallies/skPartCountTableDialog.h"

namespace {

// "No file holds parts to tally."
constexpr unsigned kNothingTotalled = 39157;

} // namespace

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
    // With edition type 2 the multi-file button acts like OK and tallies the open document.
    if (answer == platform::ui::IDOK || options.editionType == 2) {
        stored = chosen;
        SavePartCountTableSettings(stored);
        return BuildPartCountTable(document, settings, stored, options.shownLayersOnly, true);
    }
    // The chosen columns count for every file of the run; the file list and label choice follow
    // the file list dialog.
    auto keepChoices = [&stored, chosen] {
        // Taken out before the assignment, which would replace them with the copies the settings
        // dialog held.
        const QStringList files = stored.MultiFiles;
        const std::int32_t officeName = stored.OfficeName;
        stored = chosen;
        stored.MultiFiles = files;
        stored.OfficeName = officeName;
        SavePartCountTableSettings(stored);
    };
    // The joined table keeps the last file's total row, which then totals every file.
    const TallyLayout layout = FixturesLayout(chosen, options.shownLayersOnly, false);
    double total = 0.0;
    std::unique_ptr<skTable> table =
        RunMultiFileTable(document, options.host, {stored.MultiFiles, stored.OfficeName, keepChoices},
                          [&](CCorbelDoc& file) {
                              // Starts at zero for each file because a file with no counted parts
                              // returns null without setting it.
                              double fileTotal = 0.0;
                              auto one = BuildLocationTally(file, settings, layout, &fileTotal);
                              total += fileTotal;
                              return one;
                          },
                          kNothingTotalled);
    // With the amounts in layout column 3 the figure goes to table column 4.
    if (table && layout.totalColumn >= 0)
        table->SetText(layout.totalColumn + 1, table->Rows() - 1, FormatYen(total)); // after the label column
    return table;
}
