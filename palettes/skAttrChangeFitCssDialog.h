// The registration dialog of the two model files of a door or window catalogue entry (the
// left-hand and the right-hand model) side by side: each file's name (shown, not edited), maker,
// product name, product number, product details and price. The caller fills the members, runs
// it and, after OK, writes each side's texts into its file.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <array>

class skAttrChangeFitCssDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 780;
    // Per file (first, second).
    static constexpr unsigned IDC_FILE[2] = {1057, 1071}, IDC_MAKER[2] = {1679, 1685}, IDC_NAME[2] = {1034, 1035};
    static constexpr unsigned IDC_NUMBER[2] = {1036, 1037}, IDC_SPEC[2] = {1882, 1883}, IDC_PRICE[2] = {1681, 1687};

    explicit skAttrChangeFitCssDialog(QWidget* parent = nullptr);

    std::array<QString, 2> m_file, m_maker, m_name, m_number, m_spec, m_price;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
