// The opening merge dialog: which faces of the wall the part's opening shape is cut into (front
// only, back only, both with one shape, front and back with their own shapes).
#pragma once

#include "platform/ui/Dialog.h"

class skKaikoMergeDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 484;
    static constexpr unsigned IDC_FRONT = 1412, IDC_BACK = 1413, IDC_BOTH_SAME = 1414, IDC_BOTH_OWN = 1415;

    explicit skKaikoMergeDialog(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    std::int32_t m_mode = 0;
    QString m_path;
};
