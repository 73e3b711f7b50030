// Which palette the main window shows: by layer, by assist step, and where it is placed.
#include "app/mainframe/CMainFrame.h"

#include "app/folders/CLayerData.h"
#include "document/CCorbelDoc.h"
#include "palettes/CDlgDXFLayerPalette.h"
#include "palettes/skLayerTab.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skThumbnailPalette.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"
#include "core/plugin/CustomEvents.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DialogBar.h"

#include <QDockWidget>
#include <QToolBar>

namespace {

// Decides which palette dock is shown and where it sits. PaletteOfKind turns m_paletteKind and
// m_assistStep into a palette id, and m_currentLayer settles which palettes may stay. ChangeLayer
// and SetAssistStep both hide the old palette, change those fields, show the new palette and end
// their palette work in ArrangePalettes, which hides what does not belong to the layer and sizes
// the dock it picks. The layer tabs and the DXF layer palette are filled from the layer rows and
// the document.
constexpr int kLayerChangeEvent = 53;
constexpr unsigned kDxfLayerPaletteCommand = 40133;
// A plug-in's download is in the extraction folder: the current palette takes it.
constexpr unsigned kTakeDownloadCommand = 40020;

// The dock strip of a bar: its own visibility counts, not the window's.
bool StripVisible(const QWidget* bar)
{
    const QWidget* strip = bar ? bar->parentWidget() : nullptr;
    return strip && !strip->isHidden() && !bar->isHidden();
}

} // namespace

skPaletteBase* CMainFrame::GetPalette(PaletteId id) const
{
    // PaletteId::Count doubles as "no palette": it gives null here, and ArrangePalettes relies on
    // that.
    return id < PaletteId::Count ? m_palettes[size_t(id)] : nullptr;
}

void CMainFrame::ShowPalette(PaletteId id, bool show)
{
    skPaletteBase* palette = GetPalette(id);
    if (!palette || !palette->GetDockWidget())
        return;
    // The dock is switched, not the palette inside it, so the frame around the palette goes too.
    palette->GetDockWidget()->setVisible(show);
}

bool CMainFrame::IsPaletteVisible(PaletteId id) const
{
    const skPaletteBase* palette = GetPalette(id);
    return palette && palette->GetDockWidget() && !palette->GetDockWidget()->isHidden();
}

skPaletteBase* CMainFrame::GetActiveStepPalette() const
{
    const PaletteId id = PaletteOfKind(m_paletteKind, m_assistStep);
    return GetPalette(id);
}

void CMainFrame::ChangeLayer(int layer, bool force)
{
    // During an assist step an ordinary layer change is ignored; only a forced one leaves the
    // step.
    if (!force && m_assistStep != 0)
        return;
    // Must come before the fields change, since afterwards PaletteOfKind would no longer name the
    // palette on screen and that one would stay open.
    ShowPalette(PaletteOfKind(m_paletteKind, m_assistStep), false);
    if (m_assistStep != 0) {
        // Undoes the disabling that SetAssistStep applies for steps other than 0.
        if (m_inputPaletteBar) {
            m_inputPaletteBar->setEnabled(true);
            m_inputPaletteBar->repaint();
        }
        m_assistStep = 0;
    }
    m_currentLayer = layer;
    const int kind = PaletteKindOfLayer(layer);
    // A layer without a kind of its own keeps the previous one, so that kind's palette is shown
    // again below and ArrangePalettes then decides whether it stays.
    if (kind >= 0)
        m_paletteKind = kind;
    ShowPalette(PaletteOfKind(m_paletteKind, 0), true);
    if (m_app.GetDocument() && m_documentServices)
        m_documentServices->UpdateSelectionState();
    ArrangePalettes();
    // Raised last, so that a receiver finds the layer, the kind and the palettes already switched.
    tagCUSTOMEVENT record;
    record.Window = std::uint64_t(winId());
    record.Param7 = layer;
    RaiseEvent(record, kLayerChangeEvent);
}

void CMainFrame::SetAssistStep(int step)
{
    // Steps run from 0, meaning no assist step, to 5; other values change nothing.
    if (step < 0 || step > 5)
        return;
    ShowPalette(PaletteOfKind(m_paletteKind, m_assistStep), false);
    // m_currentLayer is left alone, and ArrangePalettes hides Assist1 to Assist5 and Bitmap when
    // it is not 0, so those palettes stay up only on layer 0.
    m_paletteKind = 0;
    m_assistStep = step;
    ShowPalette(PaletteOfKind(0, step), true);
    if (step == 3)
        m_underlayAdjusting = 0;
    if (m_inputPaletteBar) {
        m_inputPaletteBar->setEnabled(step == 0);
        m_inputPaletteBar->repaint();
    }
    UpdateAllBars(false);
    ArrangePalettes();
}

void CMainFrame::ArrangePalettes()
{
    const int layer = m_currentLayer;
    for (PaletteId id : {PaletteId::Assist1, PaletteId::Assist2, PaletteId::Assist3, PaletteId::Assist4,
                         PaletteId::Assist5, PaletteId::Bitmap})
        if (layer != 0)
            ShowPalette(id, false);
    // Entries with no positive layer are left to the other rules here, and Part is tested against
    // layer 5 on its own below.
    for (const PaletteSpec& spec : PaletteSpecs()) {
        if (spec.layer <= 0 || spec.id == PaletteId::Part)
            continue;
        if (spec.layer != layer)
            ShowPalette(spec.id, false);
    }
    if (layer != 5)
        ShowPalette(PaletteId::Part, false);
    if (layer != kIslandPatternLayer)
        ShowPalette(PaletteId::Layout, false);

    // Counts only the strips that are showing: bars 30 and 26 high give a top of 56, or 30 when
    // the second is hidden.
    int top = 0;
    if (StripVisible(m_toolBar.get()))
        top += m_toolBar->height();
    if (m_toolBarEdit && StripVisible(m_toolBarEdit.get()))
        top += m_toolBarEdit->height();

    // Stays at Count when nothing is to be placed, which makes GetPalette return null and ends the
    // method below.
    PaletteId place = PaletteId::Count;
    if (layer == 0) {
        // The first visible one wins, so Bitmap goes before the assist palettes if several are
        // showing.
        for (PaletteId id : {PaletteId::Bitmap, PaletteId::Assist1, PaletteId::Assist2, PaletteId::Assist3,
                             PaletteId::Assist4, PaletteId::Assist5})
            if (IsPaletteVisible(id)) {
                place = id;
                break;
            }
    } else if (layer == 5) {
        place = IsPaletteVisible(PaletteId::Part)     ? PaletteId::Part
                : IsPaletteVisible(PaletteId::Layout) ? PaletteId::Layout
                                                      : PaletteId::Count;
    } else if (layer != kIslandPatternLayer) {
        const int kind = PaletteKindOfLayer(layer);
        // Both a negative kind and kind 0 leave place unset; kind 0 is the one with assist steps,
        // handled under layer 0.
        if (kind > 0)
            place = PaletteOfKind(kind, 0);
    }
    skPaletteBase* palette = GetPalette(place);
    if (!palette || !palette->GetDockWidget())
        return;
    QDockWidget* dock = palette->GetDockWidget();
    m_palettePlacement = QRect(0, top, kPaletteWidth, dock->height());
    // A docked palette gets only its width, because the main window's dock layout controls its
    // position and height.
    if (dock->isFloating())
        dock->setGeometry(m_palettePlacement);
    else
        resizeDocks({dock}, {kPaletteWidth}, Qt::Horizontal);
    // On layers placed through their kind, visibility was not tested, so a palette hidden earlier
    // comes back whenever this method runs.
    dock->show();
    dock->update();
}

void CMainFrame::FillLayerTabs()
{
    if (!m_layerTab)
        return;
    m_layerTab->RemoveAllTabs();
    const platform::gdi::COLORREF face = platform::gdi::FromQColor(palette().color(QPalette::Button));
    const int count = GetLayerCount();
    for (int i = 0; i < count; ++i)
        m_layerTab->AddTab(GetLayerRow(i).name, face);
    m_layerTab->RecalcLayout();
    m_layerTab->update();
    // Old tabs were removed first, so tab i is layer row i in both loops.
    for (int i = 0; i < count; ++i) {
        const LayerTabRow row = GetLayerRow(i);
        m_layerTab->SetTabColor(i, row.fill);
        m_layerTab->SetSelectedTabColor(i, row.selectedFill);
        m_layerTab->SetTabTextColor(i, row.text);
        // The argument order differs from the calls above: the pen set comes first and the tab
        // index last.
        m_layerTab->SetTabPenSet(row.penSet, i);
    }
}

void CMainFrame::ToggleDxfLayerPalette()
{
    if (!m_dxfLayerPalette)
        return;
    if (m_dxfLayerPalette->isVisible()) {
        m_dxfLayerPalette->hide();
        // Hands the focus back to the main window once the palette is gone.
        activateWindow();
        return;
    }
    // Filled at each opening, so the list follows the document that is current then.
    m_dxfLayerPalette->FillLayers(m_app.GetDocument());
    m_dxfLayerPalette->show();
}

void CMainFrame::MapPaletteCommands()
{
    MapCommand(kTakeDownloadCommand, [this] {
        // The cast gives null when there is no active palette or it is of another type, and the
        // command then does nothing.
        if (auto* palette = dynamic_cast<skThumbnailPalette*>(GetActiveStepPalette()))
            palette->TakeDownloadedParts();
    });
    MapCommand(kDxfLayerPaletteCommand, [this] { ToggleDxfLayerPalette(); });
    // DXF drawings come in on the underlay layer unless the user chose another; a drawing read onto
    // another layer still brings its DXF layers, which the palette shows and hides.
    MapUpdate(kDxfLayerPaletteCommand, [this](CCmdUI* ui) {
        CCorbelDoc* document = m_app.GetDocument();
        // Either condition is enough: a document with no category-zero object but two categories
        // still enables the item, and no document disables it.
        ui->Enable(document && ((document->GetPrimitiveList() && document->GetPrimitiveList()->HasCategoryZeroObject())
                                || document->GetCategories().GetCount() > 0));
        ui->SetCheck(m_dxfLayerPalette && m_dxfLayerPalette->isVisible() ? 1 : 0);
    });
}
