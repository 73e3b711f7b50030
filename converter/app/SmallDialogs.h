// The page shown before the smartphone view.
#pragma once

#include "platform/ui/Dialog.h"

class CDlgExplanation : public CDialog {
    Q_OBJECT
public:
    explicit CDlgExplanation(QWidget* parent = nullptr);
    bool OnInitDialog() override;

    int m_noShowAgain = 0;  // "次回からこの画面を表示しない。"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
