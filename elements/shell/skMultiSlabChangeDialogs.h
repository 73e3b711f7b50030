// The property dialogs of several ceilings (template 1603) and several beams
// (1768): one set of values taken from a representative object, and beside
// each attribute a change box; only the attributes whose box is ticked at OK
// are applied to every selected object. Changing a value control ticks its
// box (never unticks it); every value is validated at OK, ticked or not.
#pragma once

#include "elements/shell/SlabDialogValues.h"
#include "elements/shell/skMultiPenFillDialog.h"

class skMultiSlabChangeDialog : public skMultiPenFillDialog<skSlabDialogValues>
{
public:
    // The change boxes.
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1082;
    static constexpr unsigned IDC_CHANGE_HEIGHT_METHOD = 1086;
    static constexpr unsigned IDC_CHANGE_BOTTOM = 1087;
    static constexpr unsigned IDC_CHANGE_COLOR_3D = 1132;
    static constexpr unsigned IDC_CHANGE_THICKNESS = 1321;

    // The other change flags, 0 or 1.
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
};

class skMultiCeilingChangeDialog : public skCeilingDialog<skMultiSlabChangeDialog>
{
public:
    static constexpr unsigned IDD = 1603;
    explicit skMultiCeilingChangeDialog(QWidget* parent = nullptr) : skCeilingDialog(IDD, parent) {}
};

class skMultiBeamChangeDialog : public skBeamDialog<skMultiSlabChangeDialog>
{
public:
    static constexpr unsigned IDD = 1768;
    explicit skMultiBeamChangeDialog(QWidget* parent = nullptr) : skBeamDialog(IDD, parent) {}
};
