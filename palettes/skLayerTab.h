// The layer tab of the main window: one tab per line of the layer table, coloured from it, the
// picture of each tab showing whether its layer is displayed. A selected tab is reported with
// tabSelected (the input palette bar turns it into a change of the current layer); a click on a
// tab's picture toggles that layer's display in the open document.
#pragma once

#include "palettes/CTab3DHW.h"

class skLayerTab : public CTab3DHW
{
    Q_OBJECT
public:
    static constexpr int kControlId = 1145;
    static constexpr int kHeight = 42;

    skLayerTab(IPaletteHost& host, QWidget* parent = nullptr);

    // Creation: the strip's height and its background "tabbase1.bmp" from the program's BITMAP folder.
    void OnCreate();
    void SetTabPictureFlag(int index, int flag);

    void DrawTabs(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& area) override;
    void OnTabSelected(int controlId, int index) override;
    void OnTabPictureClicked(int controlId, int index) override;

signals:
    void tabSelected(int controlId, int index);

private:
    IPaletteHost& m_layerHost;
};
