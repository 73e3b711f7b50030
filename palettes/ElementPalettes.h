// The palettes of the architectural elements: pillars, walls, floors and rooms (layer 2),
// ceilings and beams (layer 7), zones (layer 3), partitions (layer 12) and the island patterns
// of fixtures (pseudo layer 1001). Each adds its tool buttons, lock boxes and section captions to
// the thumbnail palette, placed by the layout variant of its layer.
#pragma once

#include "palettes/skElementPalette.h"

class skFloorPalette : public skElementPalette
{
    Q_OBJECT
public:
    explicit skFloorPalette(IPaletteHost& host);
    void InitPalette() override;

protected:
    int FolderTreeLayer() const override { return 2; }
    void LayoutControls() override;
};

class skCeilingPalette : public skElementPalette
{
    Q_OBJECT
public:
    explicit skCeilingPalette(IPaletteHost& host);
    void InitPalette() override;

protected:
    int FolderTreeLayer() const override { return 7; }
    void LayoutControls() override;
};

class skZonePalette : public skElementPalette
{
    Q_OBJECT
public:
    explicit skZonePalette(IPaletteHost& host);
    void InitPalette() override;

protected:
    int FolderTreeLayer() const override { return 3; }
    void LayoutControls() override;
};

class skPartitionPalette : public skElementPalette
{
    Q_OBJECT
public:
    static constexpr unsigned kWizardButton = 1043;
    explicit skPartitionPalette(IPaletteHost& host);
    void InitPalette() override;
    void RedrawPalette() override;
    // A partition made by the partition wizard is edited by the wizard.
    bool CanEditItem() override;
    void EditItem() override;

protected:
    int FolderTreeLayer() const override { return 12; }
    void LayoutControls() override;
};
