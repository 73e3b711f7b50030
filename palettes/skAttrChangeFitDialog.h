// The registration dialog of one door or window model file: its maker, product name, product
// details, product number and price. The caller fills the members, runs it and, after OK, writes
// them into the file.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

class skAttrChangeFitDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 556;
    static constexpr unsigned IDC_MAKER = 1033, IDC_NAME = 1068, IDC_SPEC = 1880, IDC_NUMBER = 1026, IDC_PRICE = 1043;

    explicit skAttrChangeFitDialog(QWidget* parent = nullptr);

    QString m_maker, m_name, m_spec, m_number, m_price;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
