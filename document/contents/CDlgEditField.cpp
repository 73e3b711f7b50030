/*
 * Lets the user reorder, rename and retype the field definitions of one kind. The list widget
 * holds the working copy: each command reads its rows into a vector with rowsOfList, changes the
 * vector and rebuilds the list with showRows. The real definitions are read once at the start and
 * replaced only in OnOK, so leaving the dialog any other way keeps them as they were.
 */
#include "document/contents/CDlgEditField.h"

#include "document/contents/ContentsFields.h"
#include "platform/ui/ControlNotify.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CDlgPropertyInput.h"

#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

enum : unsigned {
    ExtendedTitle = 1031,   // "拡張情報フィールドの編集"
    ContentsTitle = 1032,   // "収納内容フィールドの編集"
    NoExtendedFields = 1061,
    NoContentsFields = 1062,
    SelectRowToChange = 39019, // "変更したい行を選択してください。"
};

constexpr int kNameWidth = 180;

// A type outside the four known ones shows as an empty text; the number itself is still kept with
// the row.
QString typeText(std::uint16_t type)
{
    switch (type) {
    case ContentsText:
        return QStringLiteral("テキスト型");
    case ContentsInteger:
        return QStringLiteral("整数型");
    case ContentsReal:
        return QStringLiteral("数値型(少数点有り)");
    case ContentsLink:
        return QStringLiteral("URL");
    default:
        return {};
    }
}

} // namespace

CDlgEditField::CDlgEditField(int kind, QWidget* parent)
    : CDialog(kind == ContentsFields::ExtendedInfo ? IDD_EXTENDED : IDD_CONTENTS, parent), m_kind(kind)
{
    MapCommand(IDC_TOP, [this] { move(MoveSelectedToTop); });
    MapCommand(IDC_UP, [this] { move(MoveSelectedUp); });
    MapCommand(IDC_DOWN, [this] { move(MoveSelectedDown); });
    MapCommand(IDC_BOTTOM, [this] { move(MoveSelectedToBottom); });
    MapCommand(IDC_CHANGE, [this] { change(); });
    MapNotify(IDC_FIELDS, platform::ui::Notify::DoubleClicked, [this] { change(); });
}

QTreeWidget* CDlgEditField::List() const
{
    return GetDlgItemAs<QTreeWidget>(IDC_FIELDS);
}

bool CDlgEditField::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool extended = m_kind == ContentsFields::ExtendedInfo;
    setWindowTitle(platform::ui::LoadString(extended ? ExtendedTitle : ContentsTitle));
    if (QTreeWidget* list = List()) {
        list->setHeaderLabels({QStringLiteral("フィールド名"), QStringLiteral("データ型")});
        list->setColumnWidth(0, kNameWidth);
        // The type column takes what the name column and scroll bar leave, but at least 90. A list
        // 400 wide with a scroll bar of 16 gives 400 - 16 - 180 - 4 = 200; one 250 wide would give
        // 50 and gets 90.
        list->setColumnWidth(1, std::max(list->width() - list->verticalScrollBar()->sizeHint().width() - kNameWidth - 4,
                                         kNameWidth / 2));
    }
    std::vector<FieldRow> rows;
    for (const auto& field : ContentsFields::Array(m_kind))
        rows.push_back({field->m_name, field->m_type, false});
    showRows(rows);
    if (rows.empty())
        AfxMessageBox(extended ? NoExtendedFields : NoContentsFields);
    return true;
}

std::vector<FieldRow> CDlgEditField::rowsOfList() const
{
    std::vector<FieldRow> rows;
    QTreeWidget* list = List();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // The type comes from the item's user data, which showRows stored, and not from the
        // displayed text.
        rows.push_back({item->text(0), std::uint16_t(item->data(0, Qt::UserRole).toUInt()), item->isSelected()});
    }
    return rows;
}

void CDlgEditField::showRows(const std::vector<FieldRow>& rows)
{
    QTreeWidget* list = List();
    if (!list)
        return;
    list->clear();
    for (const FieldRow& row : rows) {
        // The item is created with the list as its parent because setSelected below has an effect
        // only on an item that is already in a tree.
        auto* item = new QTreeWidgetItem(list, {row.name, typeText(row.type)});
        item->setData(0, Qt::UserRole, unsigned(row.type));
        item->setSelected(row.selected);
    }
}

// The selection travels with the rows through the rebuild, so the moved rows stay selected and the
// same command can be repeated.
void CDlgEditField::move(void (*reorder)(std::vector<FieldRow>&))
{
    std::vector<FieldRow> rows = rowsOfList();
    reorder(rows);
    showRows(rows);
}

void CDlgEditField::change()
{
    std::vector<FieldRow> rows = rowsOfList();
    // With several rows selected, only the first in list order is changed.
    const auto selected = std::find_if(rows.begin(), rows.end(), [](const FieldRow& row) { return row.selected; });
    if (selected == rows.end()) {
        AfxMessageBox(SelectRowToChange);
        return;
    }
    CDlgPropertyInput input(this);
    input.m_name = selected->name;
    input.m_type = selected->type;
    if (input.DoModal() != platform::ui::IDOK)
        return;
    selected->name = input.m_name;
    // A negative type is raised to 0, the text type; converted as it is, -1 would become 65535.
    selected->type = std::uint16_t(std::max(input.m_type, 0));
    showRows(rows);
}

void CDlgEditField::OnOK()
{
    const std::vector<FieldRow> rows = rowsOfList();
    StorageContentsFieldArray& fields = ContentsFields::Array(m_kind);
    // The old definitions are emptied first, since the loop appends and would otherwise leave them
    // in front of the new ones.
    FreeStorageContentsFields(fields);
    for (const FieldRow& row : rows)
        fields.push_back(std::make_unique<CStorageContentsField>(row.name, row.type));
    CDialog::OnOK();
}
