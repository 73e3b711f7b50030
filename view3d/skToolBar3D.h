// The tool bar across the top of the 3D window: output, zoom and navigation buttons, view-point
// registration, the view-point list with its spin button, the colour palette and the checks of
// the ceiling layer and of shadows. Clicks become commands of the 3D window.
#pragma once

#include "uikit/bars/CBar3DHW.h"

#include <QStringList>

#include <vector>

class skViewFrame;
class ToolBarFiller;

class skToolBar3D : public CBar3DHW
{
    Q_OBJECT
public:
    static constexpr unsigned kBarId = 176;
    static constexpr unsigned kViewCombo = 33034;
    static constexpr unsigned kShadowCheck = 33204;
    static constexpr unsigned kCeilingCheck = 33129;

    skToolBar3D(skViewFrame& frame, QWidget* parent);

    // Fills the bar from the pictures under BITMAP/3DTOOLBAR; an item whose pictures do not
    // all load is left out (the view-point list stays, without its arrow pictures). The command
    // list runs parallel to the items (-1 for separators and the spin button).
    bool CreateButtons();

    void OnButtonClick(int index) override;
    void OnCheckChanged(int index, bool checked) override;
    void OnComboSelChange(int index, int selection) override;
    void OnSpin(int index, int delta) override;

    void FillViewCombo(const QStringList& entries);
    void SelectViewCombo(int entry);
    int ViewComboSelection() const;
    QString GetViewComboText(int entry) const;
    int ViewComboIndex() const { return m_viewCombo; }
    int SpinIndex() const { return m_spin; }
    int CeilingCheckIndex() const { return m_ceilingCheck; }
    int ShadowCheckIndex() const { return m_shadowCheck; }
    const std::vector<int>& CommandIds() const { return m_commandIds; }

private:
    // The view-point spin button and its separator when its six pictures load; its index or -1.
    int AddSpin(ToolBarFiller& fill);

    skViewFrame& m_frame;
    std::vector<int> m_commandIds;
    int m_viewCombo = -1;
    int m_shadowCheck = -1;
    int m_spin = -1;
    int m_ceilingCheck = -1;
};
