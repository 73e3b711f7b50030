// The result of a measurement of the selection (template 162): a caption, a
// label and the value, read only; OK ("文字入力") hands the value to the text
// input.
#pragma once

#include "platform/ui/Dialog.h"

class skMeasureDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 162;
    static constexpr unsigned IDC_LABEL = 1052;
    static constexpr unsigned IDC_VALUE = 1055;

    explicit skMeasureDialog(QWidget* parent = nullptr);

    QString m_caption;
    QString m_label;
    QString m_value;

protected:
    bool OnInitDialog() override;
};
