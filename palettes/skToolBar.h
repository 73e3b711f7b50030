// The main tool bar: file, clipboard, undo, zoom, 3D window and the display checks; with the
// edit tool bar switched off it also carries the snap-kind selector.
#pragma once

#include "uikit/bars/CBar3DHW.h"

#include <vector>

class IPaletteHost;

class skToolBar : public CBar3DHW
{
    Q_OBJECT
public:
    static constexpr unsigned kBarId = 131;
    static constexpr unsigned kSnapCommand = 32904;

    explicit skToolBar(IPaletteHost& host, QWidget* parent = nullptr);

    // Fills the bar. A missing separator or background picture is logged and the bar goes on
    // without it; false only when the bar cannot be made.
    bool CreateButtons(QWidget* frame);

    void OnButtonClick(int index) override;
    void OnCheckChanged(int index, bool checked) override;

    // Item indexes of the display checks (-1 when left out): grid, text, range of motion, work
    // area, walk-through track, fixture numbers; and of the snap-kind combo.
    enum DisplayCheck { CheckGrid, CheckText, CheckMotion, CheckWork, CheckTrack, CheckFixtureNumbers, CheckCount };
    int GetCheckIndex(DisplayCheck which) const { return m_checkIndex[which]; }
    int GetSnapComboIndex() const { return m_snapCombo; }
    const std::vector<int>& GetCommandIds() const { return m_commandIds; }

private:
    IPaletteHost& m_host;
    std::vector<int> m_commandIds;
    int m_checkIndex[CheckCount] = {-1, -1, -1, -1, -1, -1};
    int m_snapCombo = -1;
};

// The folder of the tool bar pictures under the program folder.
QString ToolBarPictureFolder(const QString& programFolder);
// Loads the bar's separator and background pictures (digit 0 of the main tool bar, 1 of the edit
// tool bar); a missing one is logged.
void LoadBarDecor(CBar3DHW& bar, IPaletteHost& host, const QString& folder, int digit);
// Fills a snap-kind combo with the kinds the setting offers.
void FillSnapCombo(CBar3DHW& bar, int comboIndex, bool noWallPick);
