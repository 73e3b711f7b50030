// The distance by which command 33333 widens the selected floor (millimetres).
#pragma once

#include "platform/ui/Dialog.h"

class CDlgInflateSizeInput : public CDialog
{
public:
    static constexpr unsigned IDD = 176;
    static constexpr unsigned IDC_DISTANCE = 1948;
    // A widening beyond this is taken for a typing error.
    static constexpr double kMaxDistance = 10000.0;

    explicit CDlgInflateSizeInput(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    double m_distance = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
