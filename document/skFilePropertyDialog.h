// The drawing properties dialog: the eighteen property texts of a layout, its settlement date
// and whether they become the defaults of new layouts.
#pragma once

#include "document/FileProperties.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class skFilePropertyDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 450;
    static constexpr unsigned IDC_FILE_NAME = 1054;
    static constexpr unsigned IDC_SAVE_AS_DEFAULT = 3;
    static constexpr unsigned IDC_MONTH = 1091;
    static constexpr unsigned IDC_DAY = 1092;
    // The edit control of each property text, by index.
    static constexpr std::array<unsigned, FileProperties::kCount> kEdits{
        1055, 1056, 1057, 1058, 1059, 1067, 1065, 1066, 1332, 1331, 1330, 1060, 1061, 1062, 1063, 1069, 1070, 1071};
    static constexpr unsigned kFirstLabel = 1346;

    // labels: the eighteen labels (FileProperties::ReadLabels); office: the office edition,
    // which alone shows the rent price and the settlement date.
    skFilePropertyDialog(QStringList labels, bool office, QWidget* parent = nullptr);

    QString m_fileName;
    std::array<QString, FileProperties::kCount> m_texts;
    int m_saveAsDefault = 0;
    std::int32_t m_month = 0; // 0: not set
    std::int32_t m_day = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QStringList m_labels;
    bool m_office;
};
