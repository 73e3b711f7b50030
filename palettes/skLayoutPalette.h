// The island pattern palette: the ".QFL" pattern files of the island pattern folder as a grid of
// their previews, a click or drag starting the pattern's placement, and the pattern commands of
// its context menu. Its page buttons switch back to the palette of single parts.
#pragma once

#include "palettes/skThumbnailPalette.h"

class skLayoutPalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    static constexpr unsigned kIslandPageButton = 1449, kSinglePageButton = 1450;
    static constexpr unsigned kHeaderBitmap = 1644;
    static constexpr unsigned kMenu = 543;
    static constexpr unsigned kRegister = 33199, kEdit = 33200, kDelete = 33201;
    static constexpr int kIslandPatternLayer = 1001, kSinglePartsLayer = 5;

    explicit skLayoutPalette(IPaletteHost& host);

    void InitPalette() override;
    void RedrawPalette() override;
    void FillPictures() override;
    void OnPick(bool drag) override;
    std::unique_ptr<QMenu> BuildContextMenu() override;
    void OnPartCommand(unsigned id) override;

protected:
    int FolderTreeLayer() const override { return kIslandPatternLayer; }
    void LayoutControls() override;
    CTitledPicsWnd* NewGrid() override;
    void ConfigureGrid(CTitledPicsWnd& grid) override;
    // A new pattern is registered from an empty place of the grid.
    bool HasMenuWithoutSelection() const override { return true; }
    // The patterns are no layer's parts: the grid is always shown.
    bool ShowsCatalogue() const override { return true; }

private:
    // The selected pattern's file while a document is open and the file exists; else empty.
    QString SelectedPatternFile() const;
    // 33199: the parts selected on the plan as a new pattern file of the folder shown.
    void RegisterPattern();
    // 33200: the selected pattern file in the registration dialog.
    void EditPattern();
    void DeletePattern();

    class skBitmapButton* m_islandButton = nullptr;
    class skBitmapButton* m_singleButton = nullptr;
};
