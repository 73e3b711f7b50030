/*
 * Lets the user set conditions on the columns of the parts database and turns them into one
 * parameterised query. Activating the page reads the fields, keeps the usable ones and gives row i
 * of the controls to m_fields[i]; OK reads those rows back and BuildQuery joins the ticked ones
 * with AND. The shared state outlives the page, so its filled flag keeps the rows from being
 * rebuilt while the sheet is open and is cleared on OK and Cancel to make the next page start
 * afresh.
 */
#include "document/search/skPartsSearchPropDB.h"

#include "document/search/PartsSearchOperators.h"
#include "document/search/PartsSearchState.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>

namespace {

// Indexed by row. The ids have gaps, as in 1545, 1591, 1547, so unlike those of the check boxes
// they cannot be counted up from a first id.
constexpr std::array<unsigned, skPartsSearchPropDB::kMaxRows> kFromEdits = {
    1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545, 1591, 1547, 1548,
    1549, 1550, 1551, 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1559};
constexpr std::array<unsigned, skPartsSearchPropDB::kMaxRows> kOperatorBoxes = {
    1154, 1155, 1156, 1560, 1561, 1562, 1563, 1564, 1565, 1566, 1567, 1568,
    1569, 1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578, 1579};
constexpr std::array<unsigned, skPartsSearchPropDB::kMaxRows> kToEdits = {
    1580, 1581, 1582, 1583, 1584, 1585, 1586, 1587, 1588, 1589, 1590, 1546,
    1592, 1593, 1594, 1595, 1596, 1597, 1087, 1088, 1089, 1090, 1598};

const char16_t kNoFieldInfo[] = u"データベースのフィールド情報の取得に失敗しました。";

bool isNumberKind(int kind)
{
    return kind == PartsSearch::FieldInteger || kind == PartsSearch::FieldLong;
}

// A number row's value as the database compares it: an integer when the text is one, else its
// leading number (0 when none).
QVariant numberValue(const QString& text)
{
    bool whole = false;
    // "12" gives the integer 12, "12.5" fails the integer test and gives 12.5, and "abc" gives 0.
    const qlonglong integer = text.trimmed().toLongLong(&whole);
    if (whole)
        return integer;
    return PartsSearch::ToNumber(text);
}

} // namespace

skPartsSearchPropDB::RowIds skPartsSearchPropDB::RowControls(int row)
{
    // Row 0 has check box 1514 and row 22 has 1536; the row must lie in that range, as it indexes
    // the tables directly.
    const auto i = std::size_t(row);
    return {IDC_FIRST_CHECK + unsigned(row), kFromEdits[i], kOperatorBoxes[i], kToEdits[i]};
}

PartsSearch::DatabaseQuery skPartsSearchPropDB::BuildQuery(const QString& baseQuery, const std::vector<Condition>& rows)
{
    // The position in each table is the operator's index in its combo box, so the order must stay
    // that of TextOperatorNames and NumericOperatorNames.
    static const char* const kTextClauses[] = {" = ?", " <> ?", " LIKE ?", " NOT LIKE ?"};
    static const char* const kNumberClauses[] = {" = ?", " <> ?", " BETWEEN ? AND ?", " >= ?", " <= ?", " > ?", " < ?"};
    PartsSearch::DatabaseQuery query;
    QString clauses;
    for (const Condition& row : rows) {
        if (!row.checked)
            continue;
        const bool text = row.field.kind == PartsSearch::FieldText;
        // The operator indexes the tables above, and a combo box with nothing selected reports -1,
        // so an index out of range skips the row, as does a field that is neither text nor number.
        if ((text && (row.op < 0 || row.op > 3)) || (!text && (row.op < 0 || row.op > 6))
            || (!text && !isNumberKind(row.field.kind)))
            continue;
        if (!clauses.isEmpty())
            clauses += QStringLiteral("AND ");
        clauses += PartsSearch::QuoteIdentifier(row.field.name);
        if (text) {
            clauses += QLatin1String(kTextClauses[row.op]);
            // A % or _ typed in the value stays a wildcard of the pattern, as the user may mean it.
            query.values << (row.op >= 2 ? u'%' + row.from + u'%' : row.from);
        } else {
            clauses += QLatin1String(kNumberClauses[row.op]);
            // Values must be added in the order of the question marks. A range takes two of them:
            // 10 and 20 give BETWEEN ? AND ? with 10 bound first, then 20.
            query.values << numberValue(row.from);
            if (row.op == 2)
                query.values << numberValue(row.to);
        }
        clauses += u' ';
    }
    // A ticked row may still have been skipped, so the test is on the clauses and not on the
    // ticks; a WHERE with nothing after it would be invalid SQL.
    if (clauses.isEmpty())
        return {};
    query.text = baseQuery + QStringLiteral(" WHERE ") + clauses;
    return query;
}

std::vector<PartsSearch::DatabaseField> skPartsSearchPropDB::UsableFields(
    const std::vector<PartsSearch::DatabaseField>& fields, QWidget* owner)
{
    std::vector<PartsSearch::DatabaseField> usable;
    // Only the first kMaxRows columns are looked at, and an unusable one among them is not
    // replaced: 25 columns with 2 unusable ones in the first 23 leave 21 rows.
    const std::size_t count = std::min<std::size_t>(fields.size(), kMaxRows);
    if (fields.size() > std::size_t(kMaxRows))
        platform::ui::ShowMessageBox(
            owner, QString::fromUtf16(u"DBから%1列までしか取得できないため、それ以降の列の値は取得されません。").arg(kMaxRows),
            QString());
    for (std::size_t i = 0; i < count; ++i) {
        if (fields[i].kind == PartsSearch::FieldText || isNumberKind(fields[i].kind))
            usable.push_back(fields[i]);
        else
            platform::ui::ShowMessageBox(
                owner, QString::fromUtf16(u"DBの「%1」が読み込めるデータ型ではありません。").arg(fields[i].name), QString());
    }
    return usable;
}

skPartsSearchPropDB::skPartsSearchPropDB() : CPropertyPage(IDD)
{
    // Choosing an operator or typing a value ticks the row.
    for (int row = 0; row < kMaxRows; ++row) {
        const RowIds ids = RowControls(row);
        auto tick = [this, check = ids.check] { CheckDlgButton(check, 1); };
        MapNotify(ids.box, platform::ui::Notify::SelChange, tick);
        MapNotify(ids.from, platform::ui::Notify::Change, tick);
        MapNotify(ids.to, platform::ui::Notify::Change, tick);
    }
}

bool skPartsSearchPropDB::buildRows()
{
    std::vector<PartsSearch::DatabaseField> fields;
    if (!PartsSearch::PartsDatabase::Instance().ReadFields(fields)) {
        platform::ui::ShowMessageBox(this, QString::fromUtf16(kNoFieldInfo), platform::ui::messageBoxCaption());
        return false;
    }
    m_fields = UsableFields(fields, this);
    for (int row = 0; row < kMaxRows; ++row) {
        const RowIds ids = RowControls(row);
        const bool used = row < int(m_fields.size());
        for (const unsigned id : {ids.check, ids.from, ids.box, ids.to})
            if (QWidget* control = GetDlgItem(id))
                control->setVisible(used);
        if (!used)
            continue;
        SetDlgItemText(ids.check, m_fields[std::size_t(row)].name);
        if (auto* box = GetDlgItemAs<QComboBox>(ids.box)) {
            box->clear();
            box->addItems(m_fields[std::size_t(row)].kind == PartsSearch::FieldText ? PartsSearch::TextOperatorNames()
                                                                                     : PartsSearch::NumericOperatorNames());
            box->setCurrentIndex(0);
        }
    }
    PartsSearch::State().databaseRows = int(m_fields.size());
    return true;
}

bool skPartsSearchPropDB::OnSetActive()
{
    PartsSearch::SharedState& state = PartsSearch::State();
    if (!state.databaseFilled) {
        state.searchKind = PartsSearch::ByDatabase;
        if (!buildRows())
            return false;
        // Set only after buildRows succeeds, so a failed read is tried again at the next
        // activation.
        state.databaseFilled = true;
    }
    return CPropertyPage::OnSetActive();
}

void skPartsSearchPropDB::OnOK()
{
    PartsSearch::SharedState& state = PartsSearch::State();
    // When the search is by information the rows are not read and m_query stays as it was.
    if (state.searchKind == PartsSearch::ByDatabase) {
        std::vector<Condition> rows;
        for (int row = 0; row < int(m_fields.size()); ++row) {
            const RowIds ids = RowControls(row);
            const auto* box = GetDlgItemAs<QComboBox>(ids.box);
            rows.push_back({m_fields[std::size_t(row)], IsDlgButtonChecked(ids.check) == 1, box ? box->currentIndex() : 0,
                            GetDlgItemText(ids.from), GetDlgItemText(ids.to)});
        }
        m_query = BuildQuery(PartsSearch::PartsDatabase::Instance().BaseQuery(), rows);
    }
    state.databaseFilled = false;
    CPropertyPage::OnOK();
}

void skPartsSearchPropDB::OnCancel()
{
    PartsSearch::State().databaseFilled = false;
    CPropertyPage::OnCancel();
}
