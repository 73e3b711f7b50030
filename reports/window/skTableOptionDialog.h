// The table options: the table font's face, its height and the cell margin, both in mm.
#pragma once

#include "platform/ui/Dialog.h"

class skTableOptionDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 207;
    static constexpr unsigned IDC_FONT = 1017;
    static constexpr unsigned IDC_HEIGHT = 1042;
    static constexpr unsigned IDC_MARGIN = 1043;

    explicit skTableOptionDialog(QWidget* parent = nullptr);

    QString m_face;
    double m_height = 4.0;
    double m_margin = 1.0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
