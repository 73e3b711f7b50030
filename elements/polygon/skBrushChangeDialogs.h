// The property dialogs of one polygon (template 165), one rectangular polygon
// (1583, which adds the width and the depth) and one ellipse (128, which adds
// its full width and height): the pen and fill with their preview. The face
// colour shows only with a fill, and choosing one fills an unfilled shape.
#pragma once

#include "elements/shell/RectSizeFields.h"
#include "elements/polygon/skBrushDialogValues.h"

class skBrushChangeDialog : public CDialog, public skBrushDialogValues
{
protected:
    skBrushChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override { ExchangeValues(pDX); }
    void ShowFaceColor();
};

class skSingleBrushChangeDialog : public skBrushChangeDialog
{
public:
    static constexpr unsigned IDD = 165;
    explicit skSingleBrushChangeDialog(QWidget* parent = nullptr) : skBrushChangeDialog(IDD, parent) {}

protected:
    using skBrushChangeDialog::skBrushChangeDialog;
};

class skSingleBrushRectChangeDialog : public WithRectSize<skSingleBrushChangeDialog>
{
public:
    static constexpr unsigned IDD = 1583;
    explicit skSingleBrushRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};

class skSingleEllipseChangeDialog : public skBrushChangeDialog
{
public:
    static constexpr unsigned IDD = 128;
    static constexpr unsigned IDC_WIDTH = 1023;
    static constexpr unsigned IDC_HEIGHT = 1024;
    static constexpr double kMinSize = 0.01;
    static constexpr double kMaxSize = 1000000.0;

    explicit skSingleEllipseChangeDialog(QWidget* parent = nullptr) : skBrushChangeDialog(IDD, parent) {}

    // The full horizontal and vertical sizes, in millimetres.
    double m_width = 0.0;
    double m_height = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The ellipse's size fields, shared with the several-ellipse dialog.
void ExchangeEllipseSize(CDataExchange* pDX, double& width, double& height);
