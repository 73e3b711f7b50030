// The property dialogs of one ceiling (template 1601) and one beam (1769),
// and of one rectangular ceiling (1602) and beam (1770), which add the width
// and the depth: the plan display (line colour, fill style, face colour, with
// a preview of them that follows every change) and
// the 3D display (height method, bottom height, thickness or beam height, the
// colour-table entry on a swatch button; beams also the match-ceiling-colour
// check). They hold plain values: the opener copies the object's values in
// and, after OK, out into a clone.
#pragma once

#include "elements/shell/RectSizeFields.h"
#include "elements/shell/SlabDialogValues.h"

#include <initializer_list>

class skRectSample;

class skSlabChangeDialog : public CDialog, public skSlabDialogValues
{
public:
    static constexpr unsigned IDC_BOTTOM_LABEL = 1282;
    static constexpr unsigned IDC_PREVIEW = 1280;

    // The plan display as the preview shows it, or null when the template has no preview.
    const skRectSample* GetPreview() const { return m_preview; }

protected:
    skSlabChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override { ExchangeValues(pDX); }
    virtual void FillHeightMethods(QComboBox* combo) = 0;
    // Enables the controls the height method uses.
    virtual void UpdateHeightControls();
    void EnableItems(std::initializer_list<unsigned> ids, bool enable);

private:
    // Draws the plan display as the controls show it now (not yet exchanged).
    void UpdatePreview();

    skRectSample* m_preview = nullptr;
};

class skSingleCeilingChangeDialog : public skCeilingDialog<skSlabChangeDialog>
{
public:
    static constexpr unsigned IDD = 1601;
    explicit skSingleCeilingChangeDialog(QWidget* parent = nullptr) : skCeilingDialog(IDD, parent) {}

protected:
    using skCeilingDialog::skCeilingDialog;
};

class skSingleCeilingRectChangeDialog : public WithRectSize<skSingleCeilingChangeDialog>
{
public:
    static constexpr unsigned IDD = 1602;
    explicit skSingleCeilingRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};

class skSingleBeamChangeDialog : public skBeamDialog<skSlabChangeDialog>
{
public:
    static constexpr unsigned IDD = 1769;
    explicit skSingleBeamChangeDialog(QWidget* parent = nullptr) : skBeamDialog(IDD, parent) {}

protected:
    using skBeamDialog::skBeamDialog;
};

class skSingleBeamRectChangeDialog : public WithRectSize<skSingleBeamChangeDialog>
{
public:
    static constexpr unsigned IDD = 1770;
    explicit skSingleBeamRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};
