// The palette of the drawing-frame layer: the printer's paper and its orientation, the buttons
// that draw frame lines, texts and the frame rectangle, the save of the frame drawn on the plan
// as a template, and the paper's templates as thumbnails, applied by a click and deleted from
// their context menu.
#pragma once

#include "palettes/skThumbnailPalette.h"

#include <QImage>


class skFramePalette : public skThumbnailPalette
{
    Q_OBJECT
public:
    static constexpr unsigned kPaperList = 1616, kPortrait = 1617, kLandscape = 1618;
    static constexpr unsigned kLineButton = 1612, kTextButton = 1613, kRectButton = 1614, kSaveButton = 1615;
    static constexpr unsigned kHeaderBitmap = 1634;
    static constexpr unsigned kMenu = 545, kDelete = 33142;
    static constexpr int kFrameLayer = 1;

    explicit skFramePalette(IPaletteHost& host);
    ~skFramePalette() override;

    void InitPalette() override;
    void RedrawPalette() override;
    void FillPictures() override;
    void OnPick(bool drag) override;
    std::unique_ptr<QMenu> BuildContextMenu() override;
    void OnPartCommand(unsigned id) override;

    // The document's paper after a layout was read: its code selected and its orientation checked.
    void SetPaper(int paperCode, bool portrait);
    // A paper or orientation chosen: the printer and the document's paper follow, and the
    // thumbnails show the templates of the new paper.
    void ChangePaper(bool portrait);
    // The frame drawn on the plan saved as a template of the paper (button 1615 and 33114).
    void SaveFrame();
    // The paper code of the list's selection (the layout's paper's without one).
    int SelectedPaperCode() const;
    // The orientation checked (the layout's paper's without the buttons).
    bool SelectedPortrait() const;

    // A template's thumbnail: its frame objects fitted into 199 x 119 pixels on white; null when
    // the file is no template.
    static QImage MakeFrameThumbnail(const QString& path);

protected:
    void LayoutControls() override;
    void ConfigureGrid(CTitledPicsWnd& grid) override;

private:
    // The paper list filled from the printer with the code selected.
    void FillPaperList(int paperCode);
    void CheckOrientation(bool portrait);
    // The selected template's file while a document is open and the file exists; else empty.
    QString SelectedTemplate() const;

    skBitmapButton* m_buttons[4] = {};
};
