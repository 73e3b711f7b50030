// The 3D window's background settings (template 1588): a plain colour or a bitmap picture.
#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class CColorPicker;

class skOption3DDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1588;
    enum Control : unsigned {
        IDC_COLOR = 1225, IDC_PLAIN = 1834, IDC_PICTURE = 1835, IDC_BROWSE = 1836, IDC_PATH = 1837, IDC_DEFAULT = 3,
    };
    static constexpr std::uint32_t kDefaultColor = 0xFF8080; // RGB (128, 128, 255), red in the low byte

    explicit skOption3DDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    QString m_picture;
    std::uint32_t m_color = kDefaultColor;
    int m_kind = 1; // 0 plain colour, 1 picture

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    void UpdateEnable();
    void OnBrowse();

    CColorPicker* m_picker = nullptr;
};
