// The edit tool bar: drawing modes, quick copies, rotations, mirroring, alignment, measuring, the
// snap kind, continuous input, track registration and the contents search box.
#pragma once

#include "uikit/bars/CBar3DHW.h"

#include <vector>

class IPaletteHost;
class QComboBox;

class skToolBarEdit : public CBar3DHW
{
    Q_OBJECT
public:
    static constexpr unsigned kBarId = 101;
    static constexpr unsigned kSnapCommand = 32904;
    static constexpr unsigned kSearchCommand = 33359;

    explicit skToolBarEdit(IPaletteHost& host, QWidget* parent = nullptr);

    // Fills the bar; missing pictures leave single items out. False only when the bar cannot be made.
    bool CreateButtons(QWidget* frame);

    void OnButtonClick(int index) override;
    void OnComboSelChange(int index, int selection) override;
    void FocusInput() override;

    // The text of the search box; `out` is left alone without one.
    void GetSearchText(QString* out) const;
    QComboBox* GetSearchCombo() const;
    CBarButton* GetPopupButtonItem() const { return GetItem(m_popupButton); }
    int GetSnapComboIndex() const { return m_snapCombo; }
    int GetSearchComboIndex() const { return m_searchCombo; }
    int GetSearchButtonIndex() const { return m_searchButton; }
    // Refills the search list from the keyword history, keeping what is typed.
    void FillSearchHistory();
    const std::vector<int>& GetCommandIds() const { return m_commandIds; }

private:
    IPaletteHost& m_host;
    std::vector<int> m_commandIds;
    int m_popupButton = -1;
    int m_snapCombo = -1;
    int m_searchCombo = -1;
    int m_searchButton = -1;
};
