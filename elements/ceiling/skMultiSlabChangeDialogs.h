// The property dialogs of several ceilings (template 1603) and several beams
// (1768): one set of values taken from a representative object, and beside
// each attribute a change box; only the attributes whose box is ticked at OK
// are applied to every selected object. Changing a value control ticks its
// box (never unticks it); every value is validated at OK, ticked or not.
#pragma once

#include "elements/ceiling/ColorIndexButtons.h"
#include "elements/ceiling/PenFillPickers.h"
#include "elements/ceiling/skMultiChangeDialog.h"

#include <cstdint>

class QComboBox;

class skMultiSlabChangeDialog : public skMultiChangeDialog
{
public:
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_THICKNESS = 1015;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_HEIGHT_METHOD = 1122;
    static constexpr unsigned IDC_COLOR_3D = 1133;
    static constexpr unsigned IDC_BOTTOM_UNIT = 1283;
    // The change boxes.
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1082;
    static constexpr unsigned IDC_CHANGE_HEIGHT_METHOD = 1086;
    static constexpr unsigned IDC_CHANGE_BOTTOM = 1087;
    static constexpr unsigned IDC_CHANGE_COLOR_3D = 1132;
    static constexpr unsigned IDC_CHANGE_THICKNESS = 1321;
    static constexpr double kMinThickness = 1.0;
    static constexpr double kMaxThickness = 1000000.0;

    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    std::int32_t m_color3D = 0;
    int m_heightMethod = 0; // 0 automatic, 1 manual
    double m_bottom = 0.0;
    double m_thickness = 0.0;
    // The change flags, 0 or 1.
    int m_changeLineColor = 0;
    int m_changeHatchStyle = 0;
    int m_changeHatchColor = 0;
    int m_changeColor3D = 0;
    int m_changeHeightMethod = 0;
    int m_changeBottom = 0;
    int m_changeThickness = 0;

protected:
    skMultiSlabChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void FillHeightMethods(QComboBox* combo) = 0;
    // The bottom height only in the manual method.
    virtual void UpdateHeightControls();

private:
    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
};

class skMultiCeilingChangeDialog : public skMultiSlabChangeDialog
{
public:
    static constexpr unsigned IDD = 1603;
    explicit skMultiCeilingChangeDialog(QWidget* parent = nullptr);

protected:
    void FillHeightMethods(QComboBox* combo) override;
};

class skMultiBeamChangeDialog : public skMultiSlabChangeDialog
{
public:
    static constexpr unsigned IDD = 1768;
    static constexpr unsigned IDC_MATCH_CEILING = 1767;
    explicit skMultiBeamChangeDialog(QWidget* parent = nullptr);

    int m_followsCeiling = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void FillHeightMethods(QComboBox* combo) override;
    // Also: the check only in automatic mode; the 3D colour unless an automatic beam matches the ceiling.
    void UpdateHeightControls() override;
};
