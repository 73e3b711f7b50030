/*
 * Turns a button, list row or radio choice into a value the caller can read once the dialog has
 * ended. The mirror dialog keeps no state: the pressed button's id is its result. The layer
 * dialogs share m_rows, which fills the list in the same order, so a list index leads back to a
 * layer number.
 */
#include "planview/dialogs/skSelectionChoiceDialogs.h"

#include "platform/ui/DataExchange.h"

#include <QListWidget>

skReverseDialog::skReverseDialog(QWidget* parent) : CDialog(IDD, parent)
{
    for (const unsigned id : {IDC_AUXILIARY_LINE, IDC_GRID_VERTICAL, IDC_GRID_HORIZONTAL})
        MapCommand(id, [this, id] { EndDialog(int(id)); });
}

skMoveLayerDialog::skMoveLayerDialog(std::vector<LayerRow> rows, QWidget* parent)
    : skMoveLayerDialog(IDD, std::move(rows), parent)
{
}

skMoveLayerDialog::skMoveLayerDialog(unsigned templateId, std::vector<LayerRow> rows, QWidget* parent)
    : CDialog(templateId, parent), m_rows(std::move(rows))
{
}

bool skMoveLayerDialog::OnInitDialog()
{
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_LAYERS)) {
        list->clear();
        for (const LayerRow& row : m_rows)
            list->addItem(row.name);
    }
    return CDialog::OnInitDialog();
}

void skMoveLayerDialog::DoDataExchange(CDataExchange* pDX)
{
    // Nothing is written to the list on loading, so an m_layer set beforehand is not shown as
    // chosen.
    if (!pDX->m_bSaveAndValidate)
        return;
    int index = -1;
    DDX_LBIndex(pDX, IDC_LAYERS, index);
    m_layer = index >= 0 && index < int(m_rows.size()) ? m_rows[std::size_t(index)].number : -1;
}

skCopyLayerDialog::skCopyLayerDialog(std::vector<LayerRow> rows, QWidget* parent)
    : skMoveLayerDialog(IDD, std::move(rows), parent)
{
}

void skCopyLayerDialog::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Reset before the list is looked up, so without a list every flag is 0.
    m_flags.assign(kLayerCount, 0);
    auto* list = qobject_cast<QListWidget*>(pDX->PrepareCtrl(IDC_LAYERS));
    if (!list)
        return;
    for (int i = 0; i < list->count() && i < int(m_rows.size()); ++i) {
        const std::int32_t number = m_rows[std::size_t(i)].number;
        // Numbers outside 0 to 13 would write past m_flags. A selected row 0 naming layer 5 sets
        // m_flags[5], not m_flags[0].
        if (list->item(i)->isSelected() && number >= 0 && number < kLayerCount)
            m_flags[std::size_t(number)] = 1;
    }
}

skArrangeDialog::skArrangeDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skArrangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_HORIZONTAL_NONE, m_horizontal);
    DDX_Radio(pDX, IDC_VERTICAL_NONE, m_vertical);
    DDX_Radio(pDX, IDC_SEQUENCE_NONE, m_sequence);
}
