// The wiring palettes: thumbnail palettes of equipment symbols that also draw wiring. Two tool
// buttons start the input of a line or of a wire; the line-style list and the colour button set
// the pen of the selected lines and wires or, with none selected, the document's pen of the
// palette's wiring kind. The TEL, LAN and power wiring palettes differ only in that pen, their
// folder tree and their section caption.
#pragma once

#include "palettes/PaletteServices.h"
#include "palettes/skThumbnailPalette.h"

class CColorPicker;
class CLineStyleCB;
class skModeButton;

class skThumbAndLinePalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    static constexpr unsigned kLineButton = 1267, kWireButton = 1608;
    static constexpr unsigned kStyleList = 1069, kColorButton = 1070;
    static constexpr std::uint32_t kAutomaticColor = 0xFF000000;
    // The kind mask of plain lines and wires.
    static constexpr std::uint32_t kLineOrWire = 0x801;

    using skThumbnailPalette::skThumbnailPalette;

    void InitPalette() override;
    void RedrawPalette() override;
    // Stores each value whose flag is set in the document's pen of the palette's kind.
    virtual bool SetLinePen(bool styleFlag, int style, bool widthFlag, int width, bool colorFlag, std::uint32_t color);
    virtual void GetLinePen(int& style, int& width, std::uint32_t& color) const;

    void OnStyleChanged();
    void OnColorChanged(std::uint32_t color);
    void OnToolButton(int wireKind);
    skModeButton* GetButton(int wireKind) const { return wireKind == 0 ? m_lineButton : m_wireButton; }
    CLineStyleCB* GetStyleList() const;
    CColorPicker* GetColorButton() const { return m_colorButton; }

protected:
    // The pen kind; none for the base.
    virtual bool PenKind(WiringKind& kind) const { (void)kind; return false; }
    // The section caption: the template text it replaces, its string and event-10 key.
    virtual void CaptionOf(unsigned& ltext, unsigned& string, int& key) const { ltext = 0, string = 0, key = 0; }
    void LayoutControls() override;

private:
    // Applies a pen change to the selection, or to the palette's pen when nothing is selected.
    void ApplyPen(bool styleFlag, int style, bool widthFlag, int width, bool colorFlag, std::uint32_t color);

    skModeButton* m_lineButton = nullptr;
    skModeButton* m_wireButton = nullptr;
    CColorPicker* m_colorButton = nullptr;
    CTitleWnd* m_caption = nullptr;
};

class skTelPalette : public skThumbAndLinePalette
{
    Q_OBJECT
public:
    explicit skTelPalette(IPaletteHost& host) : skThumbAndLinePalette(host) { m_folderTreeKind = 4; }

protected:
    int FolderTreeLayer() const override { return 8; }
    bool PenKind(WiringKind& kind) const override { kind = WiringKind::Tel; return true; }
    void CaptionOf(unsigned& ltext, unsigned& string, int& key) const override { ltext = 1747, string = 1024, key = 43; }
};

class skLanPalette : public skThumbAndLinePalette
{
    Q_OBJECT
public:
    explicit skLanPalette(IPaletteHost& host) : skThumbAndLinePalette(host) { m_folderTreeKind = 5; }

protected:
    int FolderTreeLayer() const override { return 9; }
    bool PenKind(WiringKind& kind) const override { kind = WiringKind::Lan; return true; }
    void CaptionOf(unsigned& ltext, unsigned& string, int& key) const override { ltext = 1748, string = 1025, key = 46; }
};

class skAcPalette : public skThumbAndLinePalette
{
    Q_OBJECT
public:
    explicit skAcPalette(IPaletteHost& host) : skThumbAndLinePalette(host) { m_folderTreeKind = 6; }

protected:
    int FolderTreeLayer() const override { return 10; }
    bool PenKind(WiringKind& kind) const override { kind = WiringKind::Power; return true; }
    void CaptionOf(unsigned& ltext, unsigned& string, int& key) const override { ltext = 1749, string = 1026, key = 48; }
};
