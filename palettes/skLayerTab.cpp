/*
 * Draws the layer tabs from the host's layer rows and passes clicks on: a tab click leaves as a
 * signal, while a picture click changes the layer's display through the host, with tab index and
 * layer row being the same number.
 */
#include "palettes/skLayerTab.h"

#include "palettes/PaletteHost.h"
#include "uikit/bars/PictureFile.h"

skLayerTab::skLayerTab(IPaletteHost& host, QWidget* parent) : CTab3DHW(parent, &host), m_layerHost(host)
{
    const PaletteSettings settings = host.GetPaletteSettings();
    m_font.height = settings.layerTabFontHeight;
    m_boldFont.height = settings.layerTabFontHeight;
    m_fixedCaptionWidth = settings.layerTabWidth;
    SetControlId(kControlId);
}

void skLayerTab::OnCreate()
{
    resize(width(), kHeight);
    SetBackgroundPicture(
        LoadPictureFile(PicturePath(m_layerHost.GetProgramFolder(), QStringLiteral("BITMAP/tabbase1.bmp"))));
}

void skLayerTab::SetTabPictureFlag(int index, int flag)
{
    if (index >= 0 && index < GetTabCount())
        m_tabs[size_t(index)].pictureFlag = flag;
}

void skLayerTab::DrawTabs(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& area)
{
    if (!m_layerHost.HasDocument())
        return;
    for (int i = 0; i < GetTabCount(); ++i) {
        const int layer = m_layerHost.GetLayerRow(i).layer;
        // Read afresh at each drawing, so a display state changed elsewhere needs just a repaint
        // to show. A row with a negative layer gets 0.
        m_tabs[size_t(i)].pictureFlag = layer >= 0 && m_layerHost.IsLayerDisplayed(layer) ? 1 : 0;
    }
    CTab3DHW::DrawTabs(dc, client, area);
}

void skLayerTab::OnTabSelected(int controlId, int index)
{
    emit tabSelected(controlId, index);
}

void skLayerTab::OnTabPictureClicked(int, int index)
{
    if (!m_layerHost.HasDocument())
        return;
    const int layer = m_layerHost.GetLayerRow(index).layer;
    if (layer < 0)
        return;
    m_layerHost.ToggleLayerDisplay(layer);
    // The repaint runs DrawTabs, which fetches the toggled state; no flag is set here.
    update();
}
