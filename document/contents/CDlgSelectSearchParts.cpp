/*
 * Shows the hits as tickable rows and, on OK, erases hits from the caller's own vector for the
 * rows left unticked. A row and its hit are tied by the part's pointer alone, so both must hold
 * the same pointer while the dialog is open. OnInitDialog builds the rows from the hits; a double
 * click goes through editPart to the property sheet, and replacePart then moves rows and hits to
 * the edited copy together. That replacement stays in the caller's vector even when the dialog is
 * cancelled.
 */
#include "document/contents/CDlgSelectSearchParts.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/PartSheetContextFor.h"
#include "parts/part/skPart.h"
#include "platform/ui/ControlNotify.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 100;

QString kindText(int kind)
{
    switch (kind) {
    case CSearchResult::PartAttribute:
        return QStringLiteral("基本情報");
    case CSearchResult::ExtendedInfo:
        return QStringLiteral("拡張情報");
    case CSearchResult::StorageContents:
        return QStringLiteral("収納内容");
    default:
        return {};
    }
}

// The pointer went into the item as void* made from a skPart*, so it must be cast back to exactly
// that type. Storing an skPrimitive* there instead could give a wrong address.
skPart* partOfRow(const QTreeWidgetItem* item)
{
    return static_cast<skPart*>(item->data(0, Qt::UserRole).value<void*>());
}

// The row's part with its management ID and name.
void setRowPart(QTreeWidgetItem& item, skPart* part)
{
    item.setText(0, part ? part->GetManagementID() : QString());
    item.setText(1, part ? part->GetName1Copy() : QString());
    item.setData(0, Qt::UserRole, QVariant::fromValue<void*>(part));
}

} // namespace

CDlgSelectSearchParts::CDlgSelectSearchParts(std::vector<CSearchResult>& results, CCorbelDoc* document,
                                             QWidget* parent)
    : CDialog(IDD, parent), m_results(results), m_document(document)
{
    MapCommand(IDC_CHECK_ALL, [this] { setAllChecked(true); });
    MapCommand(IDC_UNCHECK_ALL, [this] { setAllChecked(false); });
    MapNotify(IDC_PARTS, platform::ui::Notify::DoubleClicked, [this] {
        if (QTreeWidget* list = List())
            editPart(list->indexOfTopLevelItem(list->currentItem()));
    });
}

QTreeWidget* CDlgSelectSearchParts::List() const
{
    return GetDlgItemAs<QTreeWidget>(IDC_PARTS);
}

bool CDlgSelectSearchParts::OnInitDialog()
{
    CDialog::OnInitDialog();
    QTreeWidget* list = List();
    if (!list)
        return true;
    list->setHeaderLabels({QStringLiteral("管理ID"), QStringLiteral("品名"), QStringLiteral("フィールド"),
                           QStringLiteral("データ"), QStringLiteral("データ種別")});
    for (int column = 0; column < 4; ++column)
        list->setColumnWidth(column, kColumnWidth);
    // The last column takes what four columns of 100, the scroll bar and 4 spare pixels leave: a
    // list 600 wide with a 17 pixel bar gives 179. A narrow list still gets 50.
    const int rest = list->width() - list->verticalScrollBar()->sizeHint().width() - 4 * kColumnWidth - 4;
    list->setColumnWidth(4, std::max(rest, kColumnWidth / 2));
    for (const CSearchResult& hit : m_results) {
        auto* item = new QTreeWidgetItem(list, {QString(), QString(), hit.field, hit.value, kindText(hit.kind)});
        // A hit whose object is no part gives null here: its row has no ID or name, and a double
        // click on it does nothing.
        setRowPart(*item, dynamic_cast<skPart*>(hit.object));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows start unticked, so OK without a tick drops the hits of all the listed parts.
        item->setCheckState(0, Qt::Unchecked);
    }
    return true;
}

void CDlgSelectSearchParts::setAllChecked(bool checked)
{
    QTreeWidget* list = List();
    for (int row = 0; list && row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// The row is -1 when the list has no current item, because indexOfTopLevelItem finds nothing for
// null.
void CDlgSelectSearchParts::editPart(int row)
{
    QTreeWidget* list = List();
    skPart* part = list && row >= 0 ? partOfRow(list->topLevelItem(row)) : nullptr;
    if (!part || !m_document)
        return;
    if (part->EditProperties(PartSheetContextFor(*m_document, this)) != platform::ui::IDOK)
        return;
    // OK replaced the part by its edited copy, which took over its ID.
    const skPrimitiveList& parts = *m_document->GetPrimitiveList();
    // The old object is still read for its ID here, so it has to outlive its replacement in the
    // document.
    if (auto* copy = dynamic_cast<skPart*>(parts.FindByID(part->m_id.Low(), part->m_id.High())))
        replacePart(part, copy);
}

// OnOK matches rows to hits by pointer. If only the rows moved to the copy, an unticked row would
// find no hit and its part would stay in the result.
void CDlgSelectSearchParts::replacePart(const skPart* part, skPart* copy)
{
    QTreeWidget* list = List();
    for (int row = 0; list && row < list->topLevelItemCount(); ++row)
        if (partOfRow(list->topLevelItem(row)) == part)
            setRowPart(*list->topLevelItem(row), copy);
    for (CSearchResult& hit : m_results)
        if (hit.object == part)
            hit.object = copy;
}

void CDlgSelectSearchParts::OnOK()
{
    // Each unticked row takes away the first hit of its part.
    if (QTreeWidget* list = List()) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            if (item->checkState(0) == Qt::Checked)
                continue;
            const skPart* part = partOfRow(item);
            const auto hit = std::find_if(m_results.begin(), m_results.end(),
                                          [&](const CSearchResult& r) { return r.object == part; });
            // Erasing at end() is undefined, so a row whose part has no hit left is passed over.
            if (hit != m_results.end())
                m_results.erase(hit);
        }
    }
    CDialog::OnOK();
}
