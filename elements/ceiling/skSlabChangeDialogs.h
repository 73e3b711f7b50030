// The property dialogs of one ceiling (template 1601) and one beam (1769),
// and of one rectangular ceiling (1602) and beam (1770), which add the width
// and the depth: the plan display (line colour, fill style, face colour) and
// the 3D display (height method, bottom height, thickness or beam height, the
// colour-table entry on a swatch button; beams also the match-ceiling-colour
// check). They hold plain values: the opener copies the object's values in
// and, after OK, out into a clone.
#pragma once

#include "elements/ceiling/ColorIndexButtons.h"
#include "elements/ceiling/PenFillPickers.h"
#include "elements/ceiling/RectSizeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class QComboBox;

class skSlabChangeDialog : public CDialog
{
public:
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_THICKNESS = 1015;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_HEIGHT_METHOD = 1122;
    static constexpr unsigned IDC_COLOR_3D = 1133;
    static constexpr unsigned IDC_BOTTOM_LABEL = 1282;
    static constexpr unsigned IDC_BOTTOM_UNIT = 1283;
    static constexpr double kMinThickness = 1.0;
    static constexpr double kMaxThickness = 1000000.0;

    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    int m_heightMethod = 0; // 0 automatic, 1 manual
    double m_bottom = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_color3D = 0;

protected:
    skSlabChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void FillHeightMethods(QComboBox* combo) = 0;
    // Enables the controls the height method uses.
    virtual void UpdateHeightControls();
    void EnableItems(std::initializer_list<unsigned> ids, bool enable);

private:
    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
};

class skSingleCeilingChangeDialog : public skSlabChangeDialog
{
public:
    static constexpr unsigned IDD = 1601;
    explicit skSingleCeilingChangeDialog(QWidget* parent = nullptr);

protected:
    skSingleCeilingChangeDialog(unsigned templateId, QWidget* parent);
    void FillHeightMethods(QComboBox* combo) override;
};

class skSingleCeilingRectChangeDialog : public WithRectSize<skSingleCeilingChangeDialog>
{
public:
    static constexpr unsigned IDD = 1602;
    explicit skSingleCeilingRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};

class skSingleBeamChangeDialog : public skSlabChangeDialog
{
public:
    static constexpr unsigned IDD = 1769;
    static constexpr unsigned IDC_MATCH_CEILING = 1767;
    explicit skSingleBeamChangeDialog(QWidget* parent = nullptr);

    int m_followsCeiling = 1;

protected:
    skSingleBeamChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void FillHeightMethods(QComboBox* combo) override;
    // Also: the check only in automatic mode; the 3D colour unless an automatic beam matches the ceiling.
    void UpdateHeightControls() override;
};

class skSingleBeamRectChangeDialog : public WithRectSize<skSingleBeamChangeDialog>
{
public:
    static constexpr unsigned IDD = 1770;
    explicit skSingleBeamRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};
