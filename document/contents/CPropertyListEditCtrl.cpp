/*
 * Shows field values in two columns and lets only the value be edited. Each row carries its field
 * type as hidden data, which the drawing delegate, the click handler and the number validator
 * read. Install puts the list into a dialog and fills it through AddFieldRow; later value changes
 * set m_modified. Owners read the rows back by index, after committing any open editor.
 */
#include "document/contents/CPropertyListEditCtrl.h"

#include "document/contents/CContentsDataSet.h"
#include "document/contents/CStorageContentsField.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsLinks.h"
#include "platform/ui/Dialog.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

constexpr int kTypeRole = Qt::UserRole;
constexpr int kValueColumn = 1;

// Draws link rows as links.
class FieldValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The type is stored on column 0 only, so both cells of a row look there.
        const bool link = index.siblingAtColumn(0).data(kTypeRole).toInt() == ContentsLink;
        if (link && !(option->state & QStyle::State_Selected)) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, QColor(0, 0, 127));
        }
    }
};

// Accepts the texts a row of the type may hold; a sign or a number begun may still be typed on.
class FieldTypeValidator : public QValidator
{
public:
    FieldTypeValidator(int type, QObject* parent) : QValidator(parent), m_type(type) {}

    // In an integer row "12" is acceptable, while "-" and "1.5" are intermediate: they can be
    // typed but not accepted. "abc" is invalid and its letters are refused at the keyboard. An
    // integer too large for int, such as 3000000000, also stays intermediate.
    State validate(QString& text, int&) const override
    {
        const QString value = text.trimmed();
        if (CPropertyListEditCtrl::IsValueOfType(value, m_type))
            return Acceptable;
        static const QRegularExpression begun(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*([eE][+-]?)?$"));
        return begun.match(value).hasMatch() ? Intermediate : Invalid;
    }

private:
    int m_type;
};

} // namespace

CPropertyListEditCtrl::CPropertyListEditCtrl(QWidget* parent) : CListEditCtrl(parent)
{
    setUniformRowHeights(true);
    m_editableColumns[kValueColumn] = 1;
    m_fixedEditColumn = kValueColumn;
    setItemDelegate(new FieldValueDelegate(this));
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        // A click in the value column edits even in a link row; the link opens from the name
        // column, and only when it has a value.
        if (column == kValueColumn) {
            BeginEdit(indexOfTopLevelItem(item), kValueColumn);
            return;
        }
        if (item->data(0, kTypeRole).toInt() != ContentsLink || item->text(kValueColumn).isEmpty())
            return;
        if (openLink)
            openLink(item->text(kValueColumn));
        else
            ContentsLinks::OpenLink(item->text(kValueColumn));
    });
    // A value set by its owner counts as a change as much as one typed in.
    QObject::connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == kValueColumn)
            m_modified = 1;
    });
}

void CPropertyListEditCtrl::OnBeginEdit(int row, int, CLVEdit& editor)
{
    const int type = RowType(row);
    // The editor is the validator's parent, so the validator is destroyed with it.
    if (type == ContentsInteger || type == ContentsReal)
        editor.setValidator(new FieldTypeValidator(type, &editor));
}

// Returns a list owned by the dialog, or null when the control could not be replaced, so callers
// must test the result.
CPropertyListEditCtrl* CPropertyListEditCtrl::Install(CDialog& dialog, unsigned controlId, int fieldKind,
                                                      const CContentsDataSet* set)
{
    auto* list = new CPropertyListEditCtrl(&dialog);
    if (!dialog.ReplaceDlgItem(controlId, list)) {
        delete list;
        return nullptr;
    }
    // The columns come after the replacement because their widths are worked out from the list's
    // current width.
    list->SetUpColumns();
    for (const auto& field : ContentsFields::Array(fieldKind))
        list->AddFieldRow(field->m_name, field->m_type, set ? set->GetValue(field->m_name) : QString());
    return list;
}

void CPropertyListEditCtrl::SetUpColumns()
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("フィールド名"), QStringLiteral("データ")});
    setColumnWidth(0, 100);
    // The 104 is the first column's 100 plus 4 spare pixels. A list 400 wide with a 17 pixel
    // scroll bar gives 279; a very narrow one still gets 40.
    setColumnWidth(1, std::max(40, width() - verticalScrollBar()->sizeHint().width() - 104));
}

void CPropertyListEditCtrl::AddFieldRow(const QString& name, int type, const QString& value)
{
    // With the list's signals blocked, filling rows cannot reach the itemChanged handler and count
    // as a user's change.
    const QSignalBlocker quiet(this);
    auto* item = new QTreeWidgetItem(this, {name, value});
    item->setData(0, kTypeRole, type);
}

// The row must exist: topLevelItem gives null for an index out of range, and the result is
// dereferenced. The same holds for RowName and RowValue.
int CPropertyListEditCtrl::RowType(int row) const { return topLevelItem(row)->data(0, kTypeRole).toInt(); }

QString CPropertyListEditCtrl::RowName(int row) const { return topLevelItem(row)->text(0); }

QString CPropertyListEditCtrl::RowValue(int row) const { return topLevelItem(row)->text(kValueColumn); }

// The flag starts true, so types other than integer and real accept any text. "1.5" passes as real
// but not as integer.
bool CPropertyListEditCtrl::IsValueOfType(const QString& value, int type)
{
    bool number = true;
    if (value.isEmpty())
        return true;
    if (type == ContentsInteger)
        value.toInt(&number);
    else if (type == ContentsReal)
        value.toDouble(&number);
    return number;
}
