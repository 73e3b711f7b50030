/*
 * Gathers conditions on the part attributes and answers whether a given text or value meets the
 * condition of its row. A position in the table of Rows is also the index into the checked, from,
 * to and operator arrays, while callers name a row by its code. Activating the page fills the
 * operator boxes and marks this kind of search in the shared state, the data exchange moves ticks
 * and texts, and OK takes the operators and passes on the group handling. The match methods read
 * only the arrays.
 */
#include "document/search/skPartsSearchPropInfo.h"

#include "document/search/PartsSearchOperators.h"
#include "document/search/PartsSearchState.h"
#include "platform/ui/DataExchange.h"

#include <QComboBox>

namespace {

using Info = skPartsSearchPropInfo;

// Items a numeric operator box shows without scrolling.
constexpr int kNumericListHeight = 8;

} // namespace

const std::array<Info::Row, Info::kRowCount>& Info::Rows()
{
    // Each entry reads code, check, from, to, box, kind. The codes are not in sequence, so code 19
    // stands at index 8, and a 0 marks a control the row does not have.
    static const std::array<Row, kRowCount> rows = {{
        {1, 1148, 1863, 0, 1470, TextRow},     {2, 1165, 1072, 0, 1488, TextRow},
        {3, 1166, 1073, 0, 1489, TextRow},     {4, 1167, 1074, 0, 1490, TextRow},
        {5, 1887, 1888, 0, 1889, TextRow},     {6, 1161, 1842, 0, 1487, TextRow},
        {7, 1162, 1843, 0, 1491, TextRow},     {8, 1153, 1499, 0, 1475, TextRow},
        {19, 1160, 1064, 1081, 1482, NumericRow}, {30, 1600, 1601, 1603, 1602, NumericRow},
        {20, 1159, 1503, 1080, 1481, NumericRow}, {21, 1164, 1507, 1083, 1492, NumericRow},
        {22, 1168, 1508, 1086, 1493, NumericRow}, {23, 1467, 1065, 1082, 1484, NumericRow},
        {24, 1466, 1066, 1084, 1485, NumericRow}, {25, 1163, 1067, 1085, 1486, NumericRow},
        {26, 1604, 1605, 1607, 1606, NumericRow}, {9, 1146, 1483, 0, 1465, TextRow},
        {10, 1147, 1494, 0, 1468, TextRow},    {11, 1149, 1495, 0, 1471, TextRow},
        {12, 1150, 1496, 0, 1472, TextRow},    {13, 1151, 1497, 0, 1473, TextRow},
        {14, 1154, 1504, 0, 1476, TextRow},    {15, 1155, 1500, 0, 1477, TextRow},
        {16, 1156, 1501, 0, 1478, TextRow},    {17, 1157, 1068, 0, 1479, TextRow},
        {18, 1152, 1498, 0, 1474, TextRow},    {27, 1158, 1502, 0, 1480, TextRow},
        {28, 1169, 0, 0, 1506, TotalChoiceRow}, {29, 1170, 0, 0, 1510, LockChoiceRow},
    }};
    return rows;
}

int Info::RowOfCode(int code)
{
    const auto& rows = Rows();
    for (int i = 0; i < kRowCount; ++i)
        if (rows[std::size_t(i)].code == code)
            return i;
    return -1;
}

skPartsSearchPropInfo::skPartsSearchPropInfo(bool compact) : CPropertyPage(compact ? IDD_COMPACT : IDD)
{
    // Choosing an operator or typing a condition ticks the row.
    for (const Row& row : Rows()) {
        auto tick = [this, check = row.check] { CheckDlgButton(check, 1); };
        MapNotify(row.box, platform::ui::Notify::SelChange, tick);
        for (const unsigned edit : {row.from, row.to})
            if (edit)
                MapNotify(edit, platform::ui::Notify::Change, tick);
    }
}

bool skPartsSearchPropInfo::MatchTextCondition(int code, const QString& text) const
{
    // m_checked is not looked at, so the answer is the same whether or not the row is ticked.
    const int row = RowOfCode(code);
    if (row < 0)
        return text.isEmpty();
    return PartsSearch::MatchText(m_operator[std::size_t(row)], text, m_from[std::size_t(row)]);
}

bool skPartsSearchPropInfo::MatchNumericCondition(int code, const QString& value) const
{
    // Both sides are reduced to their leading number: "15 mm" against a range from "10" to "20"
    // compares as 10 <= 15 <= 20. An empty condition text counts as 0.
    const double v = PartsSearch::ToNumber(value);
    const int row = RowOfCode(code);
    if (row < 0)
        return v == 0.0;
    return PartsSearch::MatchOrdered(m_operator[std::size_t(row)], v, PartsSearch::ToNumber(m_from[std::size_t(row)]),
                                     PartsSearch::ToNumber(m_to[std::size_t(row)]));
}

void skPartsSearchPropInfo::fillOperatorBoxes()
{
    for (const Row& row : Rows()) {
        auto* box = GetDlgItemAs<QComboBox>(row.box);
        if (!box)
            continue;
        box->clear();
        switch (row.kind) {
        case TextRow: box->addItems(PartsSearch::TextOperatorNames()); break;
        case NumericRow:
            box->addItems(PartsSearch::NumericOperatorNames());
            box->setMaxVisibleItems(kNumericListHeight);
            break;
        // In the choice rows the chosen index is the condition itself, as there is no text to go
        // with it.
        case TotalChoiceRow: box->addItems(PartsSearch::TotalChoiceNames()); break;
        case LockChoiceRow: box->addItems(PartsSearch::LockChoiceNames()); break;
        }
        box->setCurrentIndex(0);
    }
}

bool skPartsSearchPropInfo::OnSetActive()
{
    PartsSearch::SharedState& state = PartsSearch::State();
    // Filling resets the operators and the group choice, so it must not be repeated while the flag
    // is set.
    if (!state.informationFilled) {
        fillOperatorBoxes();
        m_groupHandling = 0;
        CheckRadioButton(IDC_GROUP_FIRST, IDC_GROUP_LAST, IDC_GROUP_FIRST);
        state.informationFilled = true;
        state.searchKind = PartsSearch::ByInformation;
    }
    return CPropertyPage::OnSetActive();
}

bool skPartsSearchPropInfo::OnKillActive()
{
    // When the base class refuses the change, the flag must stay set, or the next activation would
    // wipe the operators chosen so far.
    if (!CPropertyPage::OnKillActive())
        return false;
    // Coming back starts again from the first operators.
    PartsSearch::State().informationFilled = false;
    return true;
}

void skPartsSearchPropInfo::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The rows the template lacks are left as they are.
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row whose check box is absent keeps its defaults, so its m_checked stays 0.
        if (!GetDlgItem(rows[i].check))
            continue;
        DDX_Check(pDX, rows[i].check, m_checked[i]);
        if (rows[i].from && GetDlgItem(rows[i].from))
            DDX_Text(pDX, rows[i].from, m_from[i]);
        if (rows[i].to && GetDlgItem(rows[i].to))
            DDX_Text(pDX, rows[i].to, m_to[i]);
    }
    // The buttons are only read here; OnSetActive sets them. Ids 1675, 1676 and 1677 give 0, 1 and
    // 2, the values of GroupHandling.
    if (pDX->m_bSaveAndValidate) {
        const unsigned checked = GetCheckedRadioButton(IDC_GROUP_FIRST, IDC_GROUP_LAST);
        m_groupHandling = checked ? int(checked - IDC_GROUP_FIRST) : 0;
    }
}

void skPartsSearchPropInfo::OnOK()
{
    PartsSearch::SharedState& state = PartsSearch::State();
    if (state.searchKind == PartsSearch::ByInformation) {
        const auto& rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (auto* box = GetDlgItemAs<QComboBox>(rows[i].box))
                m_operator[i] = box->currentIndex();
        state.groupHandling = m_groupHandling;
    }
    // Cleared whatever the kind of search, as the state outlives this page and a new page has its
    // boxes still to fill.
    state.informationFilled = false;
    CPropertyPage::OnOK();
}

void skPartsSearchPropInfo::OnCancel()
{
    PartsSearch::State().informationFilled = false;
    CPropertyPage::OnCancel();
}
