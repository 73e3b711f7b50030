/*
 * Finds parts of the drawing and leaves them selected. Map ties two commands to handlers that show
 * a dialog and then search. The attribute and depreciation searches share SelectMatching and
 * differ only in the test they pass; the database search compares part specs with record ids in
 * SelectByDatabase. Objects are selected in the order they are found, which need not be list
 * order, so both routes finish with NormaliseSelection.
 */
#include "document/search/DrawingPartsSearch.h"

#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/search/PartsSearchState.h"
#include "document/search/skPartsSearchDepDialog.h"
#include "document/search/skPartsSearchPropSheet.h"
#include "parts/part/skPart.h"

#include <algorithm>
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

namespace DrawingPartsSearch {

namespace {

constexpr unsigned kSheetCaption = 34414;
constexpr unsigned kNothingInDatabase = 38386;
constexpr unsigned kNothingInDrawing = 38407;
constexpr unsigned kNotInDrawing = 38453;

QString numberText(double value)
{
    // Gives six decimals and a point whatever the locale, so 12.5 becomes "12.500000".
    return QString::asprintf("%f", value);
}

// The part's value of each information row, in the rows' order.
QString rowValue(const skPart& part, int row)
{
    // The numbers used below count from 1 and the array from 0: text(7) reads m_attribText[6].
    auto text = [&part](int index) { return part.m_attribText[std::size_t(index - 1)]; };
    // These numbers must follow the order of skPartsSearchPropInfo::Rows(), because
    // MatchPartConditions uses one index for both. A row added there without a case here would be
    // compared as an empty text.
    switch (row) {
    case 0: return part.GetManagementID();
    case 1: return part.GetMakerCopy();
    case 2: return part.GetName1Copy();
    case 3: return part.GetProductNumberCopy();
    case 4: return part.GetSpecText();
    case 5: return part.GetRemarks1Copy();
    case 6: return part.GetRemarks2Copy();
    case 7: return text(7);
    case 8: return numberText(part.m_price);
    case 9: return *part.GetPriceText();
    case 10: return numberText(part.m_watt);
    case 11: return numberText(part.m_currentStorage);
    case 12: return numberText(part.GetStorageSize());
    case 13: return numberText(part.GetWidth());
    case 14: return numberText(part.GetDepth());
    case 15: return numberText(part.GetHeight());
    case 16: return numberText(part.m_bottomHeight);
    case 17: return text(1);
    case 18: return text(2);
    case 19: return text(3);
    case 20: return text(4);
    case 21: return text(5);
    case 22: return text(8);
    case 23: return text(9);
    case 24: return text(10);
    case 25: return text(11);
    case 26: return text(6);
    case 27: return text(12);
    default: return {};
    }
}

// The value of a choice row: counted in totals, or locked in place.
int choiceValue(const skPart& part, skPartsSearchPropInfo::RowKind kind)
{
    if (kind == skPartsSearchPropInfo::TotalChoiceRow)
        return part.IsCountedInTotal() ? 1 : 0;
    // Both locks are needed for 1; a part that has just one of them counts as not locked.
    return part.IsLocked() && part.IsPositionLocked() ? 1 : 0;
}

void select(skPrimitive& object, int& count)
{
    // The counter also decides who becomes primary, so one search has to pass the same counter,
    // started at 0, to each call.
    if (count == 0)
        object.SelectPrimary();
    else
        object.SelectSecondary();
    ++count;
}

void redraw(const Hooks& hooks)
{
    if (hooks.redraw)
        hooks.redraw();
}

QWidget* parentOf(const Hooks& hooks)
{
    return hooks.parent ? hooks.parent() : nullptr;
}

} // namespace

void MatchPartConditions(int& result, const skPartsSearchPropInfo& page, int& any, const skPart& part)
{
    const auto& rows = skPartsSearchPropInfo::Rows();
    for (int i = 0; i < skPartsSearchPropInfo::kRowCount; ++i) {
        const auto r = std::size_t(i);
        if (!page.m_checked[r])
            continue;
        // Set before the result is looked at, so a checked row counts as active even after an
        // earlier one failed. From then on the loop only looks at the check marks and tests
        // nothing more.
        any = 1;
        if (result != 1)
            continue;
        bool match = false;
        switch (rows[r].kind) {
        case skPartsSearchPropInfo::TextRow: match = page.MatchTextCondition(rows[r].code, rowValue(part, i)); break;
        case skPartsSearchPropInfo::NumericRow:
            match = page.MatchNumericCondition(rows[r].code, rowValue(part, i));
            break;
        // A choice row keeps the index of the chosen entry in m_operator. It is compared directly
        // with 0 or 1, so the entry for the negative case has to stay first in its list of names.
        default: match = choiceValue(part, rows[r].kind) == page.m_operator[r]; break;
        }
        if (!match)
            result = 0;
    }
}

bool MatchesInformation(const skPartsSearchPropInfo& page, const skPart& part)
{
    int result = 1;
    int any = 0;
    MatchPartConditions(result, page, any, part);
    // With no row checked, result is still 1 but any is 0, so a blank page finds nothing instead
    // of every part.
    return result == 1 && any == 1;
}

int SelectMatching(CCorbelDoc& document, int groupHandling, const PartTest& test)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.DeselectAll(nullptr);
    int count = 0;
    if (groupHandling == PartsSearch::FindWholeGroup || groupHandling == PartsSearch::UngroupAndFind) {
        // The members are copied before the loop because ungrouping changes the list while the
        // loop runs. The IsLive tests sort out objects that an earlier ungrouping took away.
        const std::vector<skPrimitive*> objects = list.GetAliveMembers();
        for (skPrimitive* object : objects) {
            auto* group = dynamic_cast<skGroup*>(object);
            if (!group || !list.IsLive(group))
                continue;
            const bool hit = std::any_of(objects.begin(), objects.end(), [&](skPrimitive* member) {
                const auto* part = dynamic_cast<const skPart*>(member);
                // Group and members are tied by an equal m_group number. One matching member is
                // enough for a hit.
                return part && part->m_group == group->m_group && list.IsLive(part) && test(*part);
            });
            if (!hit)
                continue;
            if (groupHandling == PartsSearch::FindWholeGroup) {
                // The group counts as one find, however many of its parts match.
                select(*group, count);
                continue;
            }
            // The group's parts come back as top-level copies, which the scan below tests.
            list.DeselectAll(nullptr);
            // OnUngroup is given its target through the selection, so this group must be the only
            // selected object. The selection is cleared again afterwards so that nothing it leaves
            // selected passes for a find.
            group->SelectPrimary();
            document.OnUngroup();
            list.DeselectAll(nullptr);
        }
    }
    // The members are fetched anew to take in the parts that ungrouping released. Parts still in a
    // group are passed over: their group was handled above, or groups are not searched at all.
    for (skPrimitive* object : list.GetAliveMembers()) {
        auto* part = dynamic_cast<skPart*>(object);
        if (part && part->m_group == 0 && test(*part))
            select(*part, count);
    }
    NormaliseSelection(document);
    return count;
}

void NormaliseSelection(CCorbelDoc& document)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    bool first = true;
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (!object->IsSelected())
            continue;
        // A selected part inside a group, or an object of another kind, keeps its state and does
        // not use up the place of the primary.
        const bool topPart = dynamic_cast<skPart*>(object) && object->m_group == 0;
        if (!topPart && !dynamic_cast<skGroup*>(object))
            continue;
        if (first)
            object->SelectPrimary();
        else
            object->SelectSecondary();
        first = false;
    }
}

bool SelectByDatabase(CCorbelDoc& document, const PartsSearch::DatabaseQuery& query, int& records, int& found)
{
    records = 0;
    found = 0;
    // An empty query succeeds with 0 records, so the caller reports that the database has nothing.
    if (query.isEmpty())
        return true;
    const PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();
    std::vector<QString> ids;
    if (!database.IsOpen() || !database.ReadIds(query, ids))
        return false;
    records = int(ids.size());
    // Returns before the selection is cleared, so a query without records leaves the user's
    // selection as it was.
    if (ids.empty())
        return true;
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.DeselectAll(nullptr);
    const std::vector<skPrimitive*> objects = list.GetAliveMembers();
    std::vector<std::pair<skPart*, QString>> parts;
    // Parts inside groups are taken as well, unlike in SelectMatching. The spec texts are fetched
    // once here rather than again for each record.
    for (skPrimitive* object : objects)
        if (auto* part = dynamic_cast<skPart*>(object))
            parts.emplace_back(part, part->GetSpecText());
    // A part is counted once for every record that carries its spec.
    for (const QString& id : ids)
        for (auto& [part, spec] : parts)
            if (spec == id)
                select(*part, found);
    // The ids set the order of finding, and a second record with the same id selects the primary
    // part again as a secondary. This pass settles the primary by list order.
    NormaliseSelection(document);
    return true;
}

void OnSearchPartsInDrawing(CCorbelDoc& document, const Hooks& hooks)
{
    QWidget* parent = parentOf(hooks);
    skPartsSearchPropSheet sheet(platform::ui::LoadString(kSheetCaption),
                                 skPartsSearchPropSheet::CompactInformationPage(), parent);
    if (sheet.DoModal() != platform::ui::IDOK)
        return;
    const PartsSearch::SharedState& state = PartsSearch::State();
    skPartsSearchPropDB* databasePage = sheet.Database();
    // Without a database page the information search below runs, whatever kind the shared state
    // names.
    if (state.searchKind == PartsSearch::ByDatabase && databasePage) {
        int records = 0;
        int found = 0;
        // A closed connection ends the search without a word.
        if (!SelectByDatabase(document, databasePage->m_query, records, found))
            return;
        // Asked first, because found is also 0 when there were no records.
        if (records == 0)
            AfxMessageBox(kNothingInDatabase, platform::ui::MB_OK);
        else if (found == 0)
            AfxMessageBox(kNotInDrawing, platform::ui::MB_OK);
        redraw(hooks);
        return;
    }
    const skPartsSearchPropInfo& page = sheet.Info();
    const int count = SelectMatching(document, page.m_groupHandling,
                                     [&page](const skPart& part) { return MatchesInformation(page, part); });
    if (count == 0)
        AfxMessageBox(kNothingInDrawing, platform::ui::MB_OK);
    redraw(hooks);
}

void OnSearchPartsByDepreciation(CCorbelDoc& document, const Hooks& hooks)
{
    skPartsSearchDepDialog dialog(parentOf(hooks));
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    // Taken once, so all parts are judged by the same day even if midnight passes during the
    // search.
    const QDate today = QDate::currentDate();
    SelectMatching(document, dialog.m_groupHandling,
                   [&dialog, &today](const skPart& part) { return dialog.MatchPart(part, today); });
    redraw(hooks);
}

void Map(CCorbelDoc& document, Hooks hooks)
{
    // The handlers run long after Map has returned, so they capture this pointer and a copy of the
    // hooks instead of references to the parameters.
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::PartSearch, [doc, hooks] { OnSearchPartsInDrawing(*doc, hooks); });
    doc->MapCommand(DocCmd::PartSearchAccounting, [doc, hooks] { OnSearchPartsByDepreciation(*doc, hooks); });
    for (const unsigned id : {unsigned(DocCmd::PartSearch), unsigned(DocCmd::PartSearchAccounting)})
        doc->MapUpdate(id, [](CCmdUI* ui) { ui->Enable(true); });
}

} // namespace DrawingPartsSearch
