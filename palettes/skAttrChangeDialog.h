// The part property change dialog: the catalogue texts (maker, name, number, product details,
// price) and the three areas and the allowed storage of one part file. The caller fills the
// members, runs it and, after OK, writes the members into the file. The power consumption box
// is shown but not taken; the tallies check box is hidden.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

class skAttrChangeDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1606;
    static constexpr unsigned IDC_NAME = 1034, IDC_NUMBER = 1036, IDC_SPEC = 1880, IDC_MAKER = 1033;
    static constexpr unsigned IDC_STORAGE_UNIT = 1755, IDC_PRICE = 1043, IDC_SOLID_AREA = 1057;
    static constexpr unsigned IDC_WORK_AREA = 1058, IDC_MOVABLE_AREA = 1059, IDC_STORAGE = 1060;
    static constexpr unsigned IDC_WATT = 1845, IDC_TOTAL = 1147;
    // The longest text each text box takes.
    static constexpr int kMaxText = 128;

    explicit skAttrChangeDialog(QWidget* parent = nullptr);

    QString m_name, m_number, m_spec, m_maker;
    QString m_storageUnitLabel;
    QString m_price;
    double m_solidArea = 0, m_workArea = 0, m_movableArea = 0;
    double m_allowedStorage = 0;
    int m_storageUnit = 0; // 0 file metres, 1 litres

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
