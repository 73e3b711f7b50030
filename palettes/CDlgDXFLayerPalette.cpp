/*
 * Shows a document's display categories as rows with check boxes and writes the ticks back as the
 * categories' visibility. Filling the list stores the categories' revision, and Refresh fills it
 * again when that revision or the document differs. A user's tick goes through OnItemChanged to
 * the categories, found by name, and then to the views and an open 3D window.
 */
#include "palettes/CDlgDXFLayerPalette.h"

#include "document/CCorbelDoc.h"
#include "document/CDxfLayerData.h"
#include "document/DocumentHost.h"

#include <QHeaderView>
#include <QTreeWidget>

CDlgDXFLayerPalette::CDlgDXFLayerPalette(QWidget* parent) : CDialog(IDD, parent) {}

bool CDlgDXFLayerPalette::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    m_list = GetDlgItemAs<QTreeWidget>(IDC_LAYERS);
    if (m_list) {
        m_list->setColumnCount(1);
        m_list->setHeaderLabels({QString()});
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->header()->setStretchLastSection(true);
        connect(m_list, &QTreeWidget::itemChanged, this, [this] { OnItemChanged(); });
    }
    return result;
}

void CDlgDXFLayerPalette::FillLayers(CCorbelDoc* document)
{
    m_document = document;
    if (!m_list)
        return;
    m_filledRevision = document ? document->GetCategories().GetRevision() : 0;
    // Adding rows and setting their flags and ticks raises itemChanged; without this flag
    // OnItemChanged would write back a tick not yet set and hide the category.
    m_filling = true;
    m_list->clear();
    if (document) {
        const DisplayCategories& categories = document->GetCategories();
        for (int i = 0; i < categories.GetCount(); ++i) {
            const CDxfLayerData* category = categories.GetByIndex(i);
            auto* item = new QTreeWidgetItem(m_list, {category->name});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, category->visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

void CDlgDXFLayerPalette::Refresh(CCorbelDoc* document)
{
    // Null equals null here, so an empty palette is not refilled, and the revision is read from a
    // real document only.
    if (document != m_document || (document && document->GetCategories().GetRevision() != m_filledRevision))
        FillLayers(document);
}

void CDlgDXFLayerPalette::OnItemChanged()
{
    if (m_filling || !m_document)
        return;
    DisplayCategories& categories = m_document->GetCategories();
    // The signal's item is not passed on, so the rows are written back together.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // A category gone since the list was filled is passed over.
        if (CDxfLayerData* category = categories.FindByName(item->text(0)))
            category->visible = item->checkState(0) == Qt::Checked ? 1 : 0;
    }
    IDocumentViews& views = DocumentHost::Views();
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    views.RedrawViews();
    if (window3D.Has3DWindow())
        window3D.RefreshAllObjects3D();
}
