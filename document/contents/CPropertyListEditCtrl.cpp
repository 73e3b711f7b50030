#include "document/contents/CPropertyListEditCtrl.h"

#include "document/contents/CContentsDataSet.h"
#include "document/contents/CStorageContentsField.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsLinks.h"
#include "platform/ui/Dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kTypeRole = Qt::UserRole;

// Draws link rows as links and keeps a value of the wrong kind out of a number row.
class FieldValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool link = index.siblingAtColumn(0).data(kTypeRole).toInt() == ContentsLink;
        if (link && !(option->state & QStyle::State_Selected)) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, QColor(0, 0, 127));
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the value column is edited.
        return index.column() == 1 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        const int type = index.siblingAtColumn(0).data(kTypeRole).toInt();
        if (edit && !CPropertyListEditCtrl::IsValueOfType(edit->text().trimmed(), type))
            return; // the cell keeps its value
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

CPropertyListEditCtrl::CPropertyListEditCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setItemDelegate(new FieldValueDelegate(this));
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1) {
            editItem(item, 1);
            return;
        }
        if (item->data(0, kTypeRole).toInt() != ContentsLink || item->text(1).isEmpty())
            return;
        if (openLink)
            openLink(item->text(1));
        else
            ContentsLinks::OpenLink(item->text(1));
    });
    QObject::connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 1)
            m_edited = true;
    });
}

CPropertyListEditCtrl* CPropertyListEditCtrl::Install(CDialog& dialog, unsigned controlId, int fieldKind,
                                                      const CContentsDataSet* set)
{
    auto* list = new CPropertyListEditCtrl(&dialog);
    if (!dialog.ReplaceDlgItem(controlId, list)) {
        delete list;
        return nullptr;
    }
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
    setColumnWidth(1, std::max(40, width() - verticalScrollBar()->sizeHint().width() - 104));
}

void CPropertyListEditCtrl::AddFieldRow(const QString& name, int type, const QString& value)
{
    const QSignalBlocker quiet(this);
    auto* item = new QTreeWidgetItem(this, {name, value});
    item->setData(0, kTypeRole, type);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

int CPropertyListEditCtrl::RowType(int row) const { return topLevelItem(row)->data(0, kTypeRole).toInt(); }

QString CPropertyListEditCtrl::RowName(int row) const { return topLevelItem(row)->text(0); }

QString CPropertyListEditCtrl::RowValue(int row) const { return topLevelItem(row)->text(1); }

void CPropertyListEditCtrl::CommitEdit()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (QWidget* editor = indexWidget(indexFromItem(topLevelItem(row), 1))) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
}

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
