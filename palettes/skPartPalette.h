// The palettes of single parts: the fixtures palette (layer 5) with its page buttons that switch
// to the island patterns, and the small-items palette (layer 6). Both place parts exactly as the
// thumbnail palette does.
#pragma once

#include "palettes/skThumbnailPalette.h"

class skPartPalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    static constexpr unsigned kIslandPageButton = 1449, kSinglePageButton = 1450;
    static constexpr unsigned kHeaderBitmap = 1643;
    static constexpr int kIslandPatternLayer = 1001;

    explicit skPartPalette(IPaletteHost& host);
    void InitPalette() override;
    void RedrawPalette() override;
    int GetVariant() const { return m_variant; }

protected:
    int FolderTreeLayer() const override { return 5; }
    void LayoutControls() override;

private:
    int m_variant = 0;
    class skBitmapButton* m_islandButton = nullptr;
    class skBitmapButton* m_singleButton = nullptr;
};

class skAccessoryPalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    explicit skAccessoryPalette(IPaletteHost& host) : skThumbnailPalette(host) { m_folderTreeKind = 2; }

protected:
    int FolderTreeLayer() const override { return 6; }
};
