// The part registration dialog: the catalogue texts and figures of one part file (maker, name,
// number, price, product details, size information, height setting, power consumption, the three
// areas, the allowed storage, remarks and whether the part counts in the tallies). The caller
// fills the members, runs it and, after OK, writes the members into the file. Its third button
// saves the values as a copy of the file under a new name and goes on editing that copy.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <functional>
#include <memory>

class skPartMaster;

class skAttrChangeDialog3 : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1616;
    static constexpr unsigned IDC_BASE_HEIGHT = 1056, IDC_MAKER = 1033, IDC_NAME = 1068, IDC_NUMBER = 1026;
    static constexpr unsigned IDC_PRICE = 1043, IDC_SPEC = 1880, IDC_SIZE_INFO = 1844, IDC_HEIGHT_METHOD = 1122;
    static constexpr unsigned IDC_WATT = 1845, IDC_SOLID_AREA = 1057, IDC_WORK_AREA = 1058, IDC_MOVABLE_AREA = 1059;
    static constexpr unsigned IDC_STORAGE = 1060, IDC_STORAGE_UNIT = 1755, IDC_REMARKS1 = 1893, IDC_REMARKS2 = 1894;
    static constexpr unsigned IDC_TOTAL = 1147, IDC_SAVE_AS = 3;

    explicit skAttrChangeDialog3(QWidget* parent = nullptr);
    ~skAttrChangeDialog3() override;

    // The height method of the combo: no selection and entries past the last count as 0.
    int GetHeightMethod() const { return m_heightMethod < 0 || m_heightMethod > 4 ? 0 : m_heightMethod; }
    // "別パーツとして保存": the values written into a copy of the file under a name the user
    // chooses, which becomes the file this dialog edits.
    void OnSaveAsOtherPart();

    double m_baseHeight = 0;
    QString m_maker, m_name, m_number, m_price, m_spec, m_sizeInfo;
    int m_heightMethod = -1;
    double m_watt = 0;
    double m_solidArea = 0, m_workArea = 0, m_movableArea = 0;
    double m_allowedStorage = 0;
    QString m_storageUnitLabel;
    QString m_remarks1, m_remarks2;
    int m_total = 0;
    QString m_path;
    std::unique_ptr<skPartMaster> m_master;
    bool m_symbolRead = false;
    // Told the path of a file saved under a new name.
    std::function<void(const QString&)> m_listener;
    int m_storageUnit = 0; // 0 file metres, 1 litres

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The application setting "StorageUnit" of the section "Others": 0 file metres, 1 litres.
int ReadStorageUnitSetting();
// The label of a storage unit: "fm", "L", or empty for another value.
QString StorageUnitLabel(int unit);
