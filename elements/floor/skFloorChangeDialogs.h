// The property dialogs of one floor (template 189) and of one rectangular
// floor (1584, also its width and depth, and for a sloped floor its two
// heights): the plan display with a preview, the floor height and thickness,
// the two names with their display and label font, the seats and the 3D
// colour. They hold plain values, filled from the floor's attribute record
// and written back into one with every change flag set.
#pragma once

#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/PenFillPickers.h"
#include "elements/shell/RectSizeFields.h"
#include "elements/floor/skFloorDialogValues.h"
#include "platform/ui/Dialog.h"

class skRectSample;

class skSingleFloorChangeDialog : public CDialog, public skFloorDialogValues
{
public:
    static constexpr unsigned IDD = 189;
    static constexpr unsigned IDC_THICKNESS = 1141;
    static constexpr unsigned IDC_PREVIEW = 1280;
    static constexpr unsigned IDC_FACE_LABEL = 1672;
    static constexpr unsigned IDC_HEIGHT_LABEL = 1759;
    static constexpr unsigned IDC_THICKNESS_LABEL = 1760;
    // The labels of the names, of their display and of the names group.
    static constexpr unsigned IDC_NAME_LABELS[] = {1761, 1762, 1763};

    explicit skSingleFloorChangeDialog(QWidget* parent = nullptr);

    void SetAttr(const skFloorAttr& attr) { ReadAttr(attr, HasSlope()); }
    void GetAttr(skFloorAttr& attr) const { WriteAttr(attr, Changes{}, HasSlope(), Scope::Floor); }

protected:
    skSingleFloorChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Whether the dialog takes a sloped floor's values from the slab shape's record.
    virtual bool HasSlope() const { return false; }
    virtual void ExchangeHeight(CDataExchange* pDX);
    // The labels whose "床" the application's floor word replaces.
    virtual std::vector<unsigned> FloorWordLabels() const;

    void ShowItem(unsigned id, bool show);

private:
    void UpdatePreview();
    // The face colour only with a fill, the font button only with a name shown.
    void UpdateVisibility();

    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
    skRectSample* m_preview = nullptr;
};

class skSingleFloorRectChangeDialog : public WithRectSize<skSingleFloorChangeDialog>
{
public:
    static constexpr unsigned IDD = 1584;
    static constexpr unsigned IDC_HEIGHT2 = 1140;
    static constexpr unsigned IDC_HEIGHT2_LABEL = 1649;
    static constexpr unsigned IDC_RECT_THICKNESS_LABEL = 1651;
    static constexpr unsigned IDC_RECT_HEIGHT_LABEL = 1652;
    static constexpr unsigned kSlopedHeightLabel = 38211;

    explicit skSingleFloorRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}

protected:
    bool OnInitDialog() override;
    bool HasSlope() const override { return true; }
    // Both heights with the fewest decimals.
    void ExchangeHeight(CDataExchange* pDX) override;
    std::vector<unsigned> FloorWordLabels() const override;
};
