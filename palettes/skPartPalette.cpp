/*
 * Sets up and lays out a thumbnail palette with two page buttons above its folder lists.
 * InitPalette reads the layer variant and prepares the buttons, then hands over to the base
 * set-up, which calls LayoutControls back with both already known.
 */
#include "palettes/skPartPalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteServices.h"
#include "palettes/skBitmapButton.h"

skPartPalette::skPartPalette(IPaletteHost& host) : skThumbnailPalette(host)
{
    m_folderTreeKind = 1;
}

void skPartPalette::InitPalette()
{
    m_variant = PaletteServices::Get().GetLayerVariant(5);
    m_islandButton = ReplaceWithBitmapButton(kIslandPageButton);
    m_singleButton = ReplaceWithBitmapButton(kSinglePageButton);
    if (m_variant == 1) {
        // Variant 1 has no page row: these controls are hidden and get neither pictures nor click
        // handlers.
        for (QWidget* control : {static_cast<QWidget*>(m_islandButton), static_cast<QWidget*>(m_singleButton),
                                 GetDlgItem(kHeaderBitmap)})
            if (control)
                control->hide();
    } else {
        if (m_islandButton) {
            m_islandButton->LoadBitmapSet(690, 693, 0, 692, 691);
            MapNotify(kIslandPageButton, platform::ui::Notify::Clicked,
                      [] { PaletteServices::Get().ChangeLayer(kIslandPatternLayer); });
        }
        // The page of single parts is the one shown: always pressed, and nothing to do.
        if (m_singleButton) {
            m_singleButton->LoadBitmapSet(689, 689, 0, 689, 689);
            MapNotify(kSinglePageButton, platform::ui::Notify::Clicked, [] {});
        }
    }
    // The base set-up comes last because it runs LayoutControls, which reads m_variant and places
    // both buttons.
    skThumbnailPalette::InitPalette();
}

void skPartPalette::RedrawPalette()
{
    update();
    for (skBitmapButton* button : {m_islandButton, m_singleButton})
        if (button)
            button->update();
}

void skPartPalette::LayoutControls()
{
    // Variant 1 closes the gap of the hidden row: 88 - 38 = 50, 163 - 38 = 125 and 193 - 38 = 155,
    // the same positions as in the base layout.
    const int offset = m_variant == 1 ? -38 : 0;
    if (m_islandButton)
        m_islandButton->setGeometry(10, 51, 112, 32);
    if (m_singleButton)
        m_singleButton->setGeometry(127, 51, 112, 32);
    const QWidget* header = GetDlgItem(kHeaderBitmap);
    const QRect r = header ? header->geometry() : QRect(0, 0, 249, 0);
    PlaceFolderControls(11, 88 + offset, 25, r.width() - 22, r.height() + 300, 163 + offset, 193 + offset);
}
