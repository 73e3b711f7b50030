/*
 * Fills a three-column list from the shortcut table and re-sorts it when a header is clicked. Each
 * item remembers the index of its table row, and sorting goes through that index to the table's
 * own texts, not to what the list shows. The dialog holds the table by reference, so the table
 * must outlive it, and its rows must keep their order while the list is open.
 */
#include "app/mainframe/skShortCutDialog.h"

#include "app/mainframe/CShortCutKeyTable.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr unsigned kKeyColumnString = 34300;
constexpr unsigned kCommandColumnString = 34301;
constexpr unsigned kDescriptionColumnString = 34302;
constexpr int kKeyWidth = 90;
constexpr int kCommandWidth = 120;
// The item data: the row's index in the table.
constexpr int kRowRole = Qt::UserRole;

bool isWallPickKey(const QString& key)
{
    static const QStringList keys = {QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F8"),
                                     QStringLiteral("F9")};
    return keys.contains(key, Qt::CaseInsensitive);
}

// The description column's width, computed when the list first opens in a run.
int descriptionWidth(const QTreeWidget& list)
{
    // The static keeps the first result for later openings, even if the list then has another
    // width. With a viewport of 600 and a scroll bar of 20 the column gets 600 - 20 - (90 + 120 +
    // 4) = 366.
    static const int width = list.viewport()->width() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                             - (kKeyWidth + kCommandWidth + 4);
    // A narrow list could give a negative number, so the column never gets less than 40.
    return std::max(width, 40);
}

} // namespace

skShortCutDialog::skShortCutDialog(CShortCutKeyTable& table, std::function<QString(int)> layerName, bool noWallPick,
                                   QWidget* parent)
    : CDialog(kTemplate, parent), m_table(table), m_layerName(std::move(layerName)), m_noWallPick(noWallPick)
{
}

// Null when the control is absent or is not a tree widget; both callers check for it.
QTreeWidget* skShortCutDialog::List() const { return qobject_cast<QTreeWidget*>(GetDlgItem(kListControl)); }

bool skShortCutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    QTreeWidget* list = List();
    if (!list)
        return false;
    list->setColumnCount(3);
    list->setHeaderLabels({platform::ui::LoadString(kKeyColumnString), platform::ui::LoadString(kCommandColumnString),
                           platform::ui::LoadString(kDescriptionColumnString)});
    list->setColumnWidth(0, kKeyWidth);
    list->setColumnWidth(1, kCommandWidth);
    list->setColumnWidth(2, descriptionWidth(*list));
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, &skShortCutDialog::OnColumnClick);

    // A table that is already loaded is used as it stands, without reading it again.
    if (!m_table.IsLoaded())
        m_table.Load();
    const auto& rows = m_table.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList texts;
        for (const QString& field : rows[i])
            texts << CShortCutKeyTable::ReplaceLayerPlaceholder(field, m_layerName);
        // The test uses the key text after placeholder replacement and ignores case, so "f6" is
        // left out as well.
        if (m_noWallPick && isWallPickKey(texts[0]))
            continue;
        auto* item = new QTreeWidgetItem(list, texts);
        // Stores the index in the table, not the position in the list. The two differ once a wall
        // pick row has been skipped.
        item->setData(0, kRowRole, int(i));
    }
    return true;
}

void skShortCutDialog::OnColumnClick(int column)
{
    QTreeWidget* list = List();
    if (!list || column < 0 || column > 2)
        return;
    // Taking the items out hands them to this method, and adding them back returns them to the
    // list. Nothing between the two may leave the method early, or the items would be lost.
    QList<QTreeWidgetItem*> items;
    while (list->topLevelItemCount() > 0)
        items << list->takeTopLevelItem(0);
    const auto& rows = m_table.Rows();
    // Rows with equal texts keep their present order, so sorting by description and then by
    // command leaves equal commands ordered by description.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // A layer row is therefore placed by its placeholder text, not by the layer name on
        // screen.
        const QString& left = rows[size_t(a->data(0, kRowRole).toInt())][size_t(column)];
        const QString& right = rows[size_t(b->data(0, kRowRole).toInt())][size_t(column)];
        return QString::localeAwareCompare(left, right) < 0;
    });
    list->addTopLevelItems(items);
}
