/*
 * Tallies the counted parts into one priced table. ProductRow turns a part into a row,
 * PartCountLines merges rows by KeyProduct, and the merged lines are then written out between a
 * heading row and a total row. Amounts are worked out only after merging, when the quantities are
 * final.
 */
#include "reports/tallies/PartsCountTable.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/ReportStrings.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountRows.h"

std::unique_ptr<skTable> MakePartsCountTable(CCorbelDoc& document, const TableSettings& settings,
                                             const PartsTallyOptions& options)
{
    PartCountLines lines(KeyProduct);
    for (skPart* part : CountedParts(document, options.shownLayersOnly))
        lines.Add(ProductRow(*part));
    // The message tells parts that exist but were not counted from no parts at all; a missing list
    // counts as none.
    if (lines.Lines().empty()) {
        const skPrimitiveList* list = document.GetPrimitiveList();
        AfxMessageBox(list && list->CountParts() ? IDS_NONE_SELECTED : IDS_NONE_PLACED, platform::ui::MB_OK);
        return nullptr;
    }
    // A field goes to column first + field. With -1 the maker lands at -1 and is skipped, and the
    // amount, field 5, lands at 4, the last of five columns.
    const int first = options.noMakerColumn ? -1 : 0; // the maker column, left out with NoMakerTable
    const int columns = options.noMakerColumn ? 5 : 6;
    // Three products give five rows: headings in row 0, products in 1 to 3, the total in 4.
    auto table = std::make_unique<skTable>(columns, int(lines.Lines().size()) + 2);
    SetUpTable(*table, settings);
    const unsigned headings[] = {IDS_MAKER, IDS_PRODUCT_NAME, IDS_PRODUCT_NUMBER, IDS_UNIT_PRICE, IDS_QUANTITY, IDS_AMOUNT};
    for (int i = 0; i < 6; ++i) {
        const int c = first + i;
        if (c < 0)
            continue;
        table->SetText(c, 0, platform::ui::LoadString(headings[i]));
        table->AlignCellCenter(c, 0);
    }
    auto put = [&](int field, int r, const QString& text, bool number) {
        const int c = first + field;
        if (c < 0)
            return;
        table->SetText(c, r, text);
        number ? table->AlignCellRight(c, r) : table->AlignCellLeft(c, r);
    };
    double total = 0.0;
    int r = 1;
    for (PartCountRow& line : lines.Lines()) {
        // The quantity is widened before multiplying, so the product is not formed in an integer
        // type.
        line.amount = double(line.quantity) * line.unitPrice;
        total += line.amount;
        put(0, r, line.maker, false);
        put(1, r, line.productName, false);
        put(2, r, line.productNumber, false);
        put(3, r, FormatYen(line.unitPrice), true);
        put(4, r, QString::number(line.quantity), true);
        put(5, r, FormatYen(line.amount), true);
        ++r;
    }
    // An inner edge is cleared from both of its cells: the right side of column 0 goes with the
    // left side of column 1.
    for (int c = 0; c <= 3; ++c)
        table->ClearRightBorder(c, r);
    for (int c = 1; c <= 4; ++c)
        table->ClearLeftBorder(c, r);
    table->SetText(2, r, platform::ui::LoadString(IDS_TOTAL));
    table->AlignCellCenter(2, r);
    table->SetText(columns - 1, r, FormatYen(total));
    table->AlignCellRight(columns - 1, r);
    table->FitColumnsAndRows();
    return table;
}
