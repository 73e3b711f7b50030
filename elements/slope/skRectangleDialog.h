// The size dialog of rectangle input (template 202): the angle in degrees,
// the width and the depth in millimetres, the sizes between 0.01 and 1000000.
// The input mode presets the members and takes them back after OK.
#pragma once

#include "elements/ellipse/skEllipseSizeDialogs.h"

class skRectangleDialog : public skRectSizeDialog
{
public:
    static constexpr unsigned IDD = 202;
    static constexpr unsigned IDC_ANGLE = 1007;

    explicit skRectangleDialog(QWidget* parent = nullptr);

    double m_angle = 0.0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
