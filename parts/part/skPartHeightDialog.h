// The placement height dialog (template 201): the height of a part's bottom
// in millimetres, asked when a part whose master says so is placed. The caller
// presets the height and takes it back after OK.
#pragma once

#include "platform/ui/Dialog.h"

class skPartHeightDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 201;
    static constexpr unsigned IDC_HEIGHT = 1042;

    explicit skPartHeightDialog(QWidget* parent = nullptr);

    double m_height = 0.0;

protected:
    // A number: the input method is off in the field.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
