// The numeric move dialog (template 143 "数値移動"): the offsets in x and y in
// millimetres, both 0 when it opens.
#pragma once

#include "platform/ui/Dialog.h"

class skMoveNumberDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 143;
    static constexpr unsigned IDC_X = 1023;
    static constexpr unsigned IDC_Y = 1024;

    explicit skMoveNumberDialog(QWidget* parent = nullptr);

    double m_dx = 0.0;
    double m_dy = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
