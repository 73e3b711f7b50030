// What the main frame asks of a palette besides showing and hiding it: its set-up after the
// folder trees are built, the refresh after edits, the reload of its thumbnails and its tool
// buttons. The element, thumbnail and step palettes implement it; the frame calls it on every
// palette that does.
#pragma once

class IFramePalette
{
public:
    virtual ~IFramePalette() = default;
    // The palette's own initialisation (once, at the frame's creation).
    virtual void SetUpPalette() {}
    // Brings the palette in line with the document.
    virtual void RefreshPalette() {}
    // Reads the thumbnails of the current folder again.
    virtual void ReloadPalette() {}
    // Redraws every tool button / clears their pressed state.
    virtual void RedrawPaletteButtons() {}
    virtual void ResetPaletteButtons() {}
    // The floor palette's control redraw.
    virtual void RedrawControls() {}
};
