// The scale dialog: a ratio and a target size for the width and for the
// height of the selection. When an edit loses the focus its partner follows
// (size = extent x ratio, ratio = size / extent; a selection without extent
// keeps the size 0). Ratios go from 0.001 to 10000, sizes from 0 to 1e12.
#pragma once

#include "platform/ui/Dialog.h"

class skExpandDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1559;
    static constexpr unsigned IDC_RATIO_X = 1023;
    static constexpr unsigned IDC_RATIO_Y = 1024;
    static constexpr unsigned IDC_SIZE_X = 1025;
    static constexpr unsigned IDC_SIZE_Y = 1026;
    static constexpr double kMaxSize = 1e12;

    explicit skExpandDialog(QWidget* parent = nullptr);

    double m_ratioX = 1.0;
    double m_ratioY = 1.0;
    double m_sizeX = 0.0;
    double m_sizeY = 0.0;
    // The selection's width and height; set by the command, not shown.
    double m_width = 0.0;
    double m_height = 0.0;

    // The partner of the edit that lost the focus follows; every value is shown again.
    void OnEditLeft(unsigned id);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
