#include "platform/ui/SortedItems.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>

#include <memory>

namespace platform::ui {

namespace {

// The sort key of a combo box item: its text folded to one case.
constexpr int SortKeyRole = Qt::UserRole + 0x5300;

bool sortsBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The row at which `text` goes among the items of `list`: after every item that does not sort
// after it.
int sortedRow(const QListWidget* list, const QString& text)
{
    int low = 0, high = list->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (sortsBefore(text, list->item(mid)->text()))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

}  // namespace

void keepSorted(QComboBox* combo)
{
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model)
        return;
    model->setSortRole(SortKeyRole);
    // The model's sort is stable and keeps the current item current.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo,
                     [model](const QModelIndex& parent, int first, int last) {
                         if (parent.isValid())
                             return;
                         for (int row = first; row <= last; ++row)
                             if (QStandardItem* item = model->item(row))
                                 item->setData(item->text().toCaseFolded(), SortKeyRole);
                         model->sort(0);
                     });
}

void keepSorted(QListWidget* list)
{
    auto placing = std::make_shared<bool>(false);
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [list, placing](const QModelIndex& parent, int first, int last) {
                         if (parent.isValid() || *placing)
                             return;
                         *placing = true;
                         QList<QListWidgetItem*> added;
                         for (int row = last; row >= first; --row)
                             added.prepend(list->takeItem(row));
                         for (QListWidgetItem* item : added)
                             list->insertItem(sortedRow(list, item->text()), item);
                         *placing = false;
                     });
}

}  // namespace platform::ui
