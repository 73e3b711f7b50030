// The two small dialogs of the light settings window: the name of a new light (template 1549)
// and the three attenuation factors (template 1675, each 0 to 1 with a slider in hundredths).
#pragma once

#include "platform/ui/Dialog.h"

#include <array>

class skViewLightNameDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1549;
    static constexpr unsigned IDC_NAME = 1068;
    explicit skViewLightNameDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    QString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skViewLightDialog2 : public CDialog
{
public:
    static constexpr unsigned IDD = 1675;
    static constexpr unsigned kEdits[3] = {1010, 1011, 1012};
    static constexpr unsigned kSliders[3] = {1700, 1701, 1702};
    explicit skViewLightDialog2(QWidget* parent = nullptr);

    // Constant, linear and quadratic.
    std::array<float, 3> m_factors{1, 0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    bool m_syncing = false;
};
