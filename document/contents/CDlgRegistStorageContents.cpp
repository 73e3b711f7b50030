#include "document/contents/CDlgRegistStorageContents.h"

#include "document/contents/CContentsDataSet.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsLinks.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

bool CDlgRegistStorageContents::IsValueOfType(const QString& value, int type)
{
    bool number = true;
    if (type == ContentsInteger)
        value.toInt(&number);
    else if (type == ContentsReal)
        value.toDouble(&number);
    return number;
}

QTreeWidget* CDlgRegistStorageContents::List() const { return GetDlgItemAs<QTreeWidget>(IDC_LIST); }

bool CDlgRegistStorageContents::OnInitDialog()
{
    CDialog::OnInitDialog();
    QTreeWidget* list = List();
    if (!list)
        return true;
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("フィールド名"), QStringLiteral("データ")});
    list->setColumnWidth(0, 100);
    list->setColumnWidth(1, std::max(40, list->width() - list->verticalScrollBar()->sizeHint().width() - 104));
    list->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (const auto& field : ContentsFields::Array(ContentsFields::StorageContents)) {
        auto* item = new QTreeWidgetItem(list, {field->m_name, m_set ? m_set->GetValue(field->m_name) : QString()});
        item->setData(0, Qt::UserRole, int(field->m_type));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Only the value column is edited; a click on the name of a link row opens its value.
    QObject::connect(list, &QTreeWidget::itemClicked, list, [list](QTreeWidgetItem* item, int column) {
        if (column == 1) {
            list->editItem(item, 1);
            return;
        }
        if (item->data(0, Qt::UserRole).toInt() == ContentsLink && !item->text(1).isEmpty())
            ContentsLinks::OpenLink(item->text(1));
    });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, list, [list](QTreeWidgetItem* item, int column) {
        if (column == 0)
            list->editItem(item, 1);
    });
    return true;
}

void CDlgRegistStorageContents::OnOK()
{
    m_result.clear();
    if (QTreeWidget* list = List()) {
        // An edit still open gives its text to the row first.
        list->setCurrentItem(nullptr);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            const QString value = item->text(1).trimmed();
            if (value.isEmpty())
                continue;
            const int type = item->data(0, Qt::UserRole).toInt();
            if (!IsValueOfType(value, type)) {
                // Integer and real rows are stored as numbers by the older formats: refuse the row.
                m_result.clear();
                AfxMessageBox(type == ContentsInteger ? QStringLiteral("整数を入力してください。")
                                                      : QStringLiteral("数値を入力してください。"),
                              platform::ui::MB_ICONEXCLAMATION);
                list->setCurrentItem(const_cast<QTreeWidgetItem*>(item), 1);
                list->editItem(const_cast<QTreeWidgetItem*>(item), 1);
                return;
            }
            m_result.push_back(std::make_unique<CStorageContentsData>(item->text(0), std::uint16_t(type), value));
        }
    }
    CDialog::OnOK();
}
