// The hint before the 3D window's wall and part pick (template 872), which the user can switch
// off: its box starts as "not shown" = !show and OK gives show = !box.
#pragma once

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

class CDlgWallSelectMessage : public CDialog
{
public:
    static constexpr unsigned IDD = 872;
    static constexpr unsigned IDC_DONT_SHOW = 1146;
    explicit CDlgWallSelectMessage(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    // The setting WallDisplay: the hint shows while it is non-zero.
    int m_show = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        int dontShow = m_show ? 0 : 1;
        DDX_Check(pDX, IDC_DONT_SHOW, dontShow);
        m_show = dontShow ? 0 : 1;
    }
};
