// The dialogs of the settings that shape the plan sheet: scale and margins with the paper's
// outlines, the grid pitch and display, and the room height the 3D scene builds walls to.
#pragma once

#include "platform/ui/Dialog.h"

class QComboBox;

// The scales a scale box offers (5 to 35000), shown without decimals.
void FillScaleList(QComboBox* combo);

// Template 158: the drawing scale (automatic or a typed denominator), the four margins (0..9999 mm)
// and the paper and print-range outlines.
class skPageSetupDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 158;
    static constexpr unsigned IDC_AUTOMATIC = 1229;
    static constexpr unsigned IDC_NUMERIC = 1026;
    static constexpr unsigned IDC_SCALE = 1072;
    static constexpr unsigned IDC_TOP = 1014;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_LEFT = 1009;
    static constexpr unsigned IDC_RIGHT = 1011;
    static constexpr unsigned IDC_OUTLINES = 1073;

    explicit skPageSetupDialog(QWidget* parent = nullptr);

    int m_showOutlines = 0;
    double m_left = 0.0, m_right = 0.0, m_bottom = 0.0, m_top = 0.0;
    int m_automaticScale = 0; // 1: automatic (1229), 0: the typed scale (1026)
    double m_scale = 100.0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The scale box takes input only while the scale is typed.
    void EnableScale();
};

// Template 159: the grid pitch (10..100000 mm) and whether the grid shows.
class skGridSetDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 159;
    static constexpr unsigned IDC_SPAN = 1027;
    static constexpr unsigned IDC_SHOW = 1075;

    explicit skGridSetDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    double m_span = 1000.0;
    int m_show = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Template 363: the room height (1..1000000 mm); its spin steps 50 mm within 50..10000.
class skCeilHeightDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 363;
    static constexpr unsigned IDC_HEIGHT = 1266;
    static constexpr unsigned IDC_SPIN = 1286;
    static constexpr double kSpinStep = 50.0;

    explicit skCeilHeightDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    double m_height = 2400.0;

    // One spin step: a positive delta lowers the height, a negative one raises it.
    void OnSpin(int delta);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
