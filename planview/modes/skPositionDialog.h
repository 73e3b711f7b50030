// The numeric position dialog (template 168): x and y in millimetres, each
// between -1000000 and 1000000, and the caption the input mode gives (absolute
// or relative input); without one the caption is "座標値設定".
#pragma once

#include "platform/ui/Dialog.h"

class skPositionDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 168;
    static constexpr unsigned IDC_X = 1023;
    static constexpr unsigned IDC_Y = 1024;
    static constexpr unsigned kDefaultCaption = 38124;
    static constexpr unsigned kAbsoluteCaption = 34419;
    static constexpr unsigned kRelativeCaption = 34413;
    static constexpr double kLimit = 1000000.0;

    explicit skPositionDialog(QWidget* parent = nullptr);

    double m_x = 0.0;
    double m_y = 0.0;
    QString m_caption;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
