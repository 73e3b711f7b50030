/*
 * Shows layer names as a checkable list whose ticks come from, and go back to, a store of two
 * callbacks supplied by the caller. OnInitDialog must have filled the list before OnOK can read
 * it, and each row's text doubles as the key into the store.
 */
#include "reports/tallies/CDlgTotalLayerSelect.h"

#include "platform/ui/Strings.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr unsigned kLayerNameHeader = 1901; // "レイヤ名"
constexpr int kNameColumnWidth = 170;

} // namespace

CDlgTotalLayerSelect::CDlgTotalLayerSelect(std::vector<QString> layers, Store store, QWidget* parent)
    : CDialog(IDD, parent), m_layers(std::move(layers)), m_store(std::move(store))
{
}

bool CDlgTotalLayerSelect::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    m_list = GetDlgItemAs<QTreeWidget>(IDC_LAYERS);
    if (!m_list)
        return result;
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({platform::ui::LoadString(kLayerNameHeader)});
    m_list->setColumnWidth(0, kNameColumnWidth);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const QString& name : m_layers) {
        auto* item = new QTreeWidgetItem(m_list, {name});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Without a read callback a layer counts as 0, so it starts unticked.
        const int kept = m_store.read ? m_store.read(name) : 0;
        item->setCheckState(0, kept != 0 ? Qt::Checked : Qt::Unchecked);
    }
    return result;
}

void CDlgTotalLayerSelect::OnOK()
{
    for (int i = 0; m_list && i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        const int ticked = item->checkState(0) == Qt::Checked ? 1 : 0;
        // Read again before the write below, which would hide the difference. A kept 2 shows as
        // ticked, yet differs from 1 and so counts as a change.
        const int kept = m_store.read ? m_store.read(item->text(0)) : 0;
        m_changed = m_changed || kept != ticked;
        if (m_store.write)
            m_store.write(item->text(0), ticked);
    }
    CDialog::OnOK();
}
