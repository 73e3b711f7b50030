// The common part of the element palettes: tool buttons that start the document's input modes
// (drawn pressed while their mode runs), lock check boxes bound to the document's locks, section
// captions in place of the template's caption texts, and the layout variant of the palette's layer.
#pragma once

#include "palettes/PaletteServices.h"
#include "palettes/skThumbnailPalette.h"

#include <span>
#include <vector>

class skModeButton;
class QCheckBox;

struct ToolButtonSpec
{
    unsigned id;
    ElementInput input;
    unsigned bitmaps[4];  // normal, selected, disabled, extra (hover)
};

struct LockSpec
{
    unsigned id;
    ElementLock lock;
};

struct CaptionSpec
{
    unsigned ltext;
    unsigned string;
    int eventKey;    // the key under which customizer event 10 is offered the text
    int style = 2;
    int height = 14;
    QPoint moveTo{-1, -1};  // where the caption text goes first (-1: stays)
};

class skElementPalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    using skThumbnailPalette::skThumbnailPalette;

    void RedrawPalette() override;
    void ResetPaletteButtons() override;
    skModeButton* GetToolButton(unsigned id) const;
    QCheckBox* GetLockBox(unsigned id) const;
    CTitleWnd* GetCaption(unsigned ltext) const;
    int GetVariant() const { return m_variant; }
    // A tool button's click: the mode starts, the buttons' pressed marks follow.
    void OnToolButton(unsigned id);
    // A lock box's click.
    void OnLockBox(unsigned id, bool checked);
    // Brings the lock boxes in line with the document's locks.
    void UpdateLockBoxes();

protected:
    void SetUpTools(std::span<const ToolButtonSpec> buttons, std::span<const LockSpec> locks);
    void SetUpCaptions(std::span<const CaptionSpec> captions);
    void ReadVariant() { m_variant = Services().GetLayerVariant(m_layerNumber); }
    void Place(unsigned id, int x, int y, int w = -1, int h = -1);
    void HideControls(std::initializer_list<unsigned> ids);
    // The folder lists, search button and grid below `top` as the element palettes place them
    // (three lists 25 apart, then the search button, then the grid).
    void PlaceThumbnailControls(unsigned headerBitmap, int listTop, int lists = 3, bool search = true);

    int m_variant = 0;
    std::vector<std::pair<ToolButtonSpec, skModeButton*>> m_tools;
    std::vector<std::pair<LockSpec, QCheckBox*>> m_locks;
    std::vector<std::pair<unsigned, CTitleWnd*>> m_captions;
};
