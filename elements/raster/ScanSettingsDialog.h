// The settings of a scan as the device offers them, asked before it scans: the scan mode, the
// resolution, the area in millimetres and the preview; what the device lacks is greyed and left
// to it. OK refuses an area the device cannot scan (outside its bounds, or without extent) with
// a message and keeps the dialog open.
#pragma once

#include "platform/scanner/SaneScanner.h"
#include "platform/ui/Dialog.h"

#include <vector>

class ScanSettingsDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1950;
    static constexpr unsigned IDC_MODE = 1951;
    static constexpr unsigned IDC_RESOLUTION = 1952;
    static constexpr unsigned IDC_LEFT = 1953;
    static constexpr unsigned IDC_TOP = 1954;
    static constexpr unsigned IDC_RIGHT = 1955;
    static constexpr unsigned IDC_BOTTOM = 1956;
    static constexpr unsigned IDC_PREVIEW = 1957;

    explicit ScanSettingsDialog(platform::scanner::ScanSettings settings, QWidget* parent = nullptr);

    // What the user chose, after OK.
    const platform::scanner::ScanSettings& Settings() const { return m_settings; }

    // The resolutions offered: the device's list, or within its range the usual ones and the
    // device's current one, ascending.
    static std::vector<double> OfferedResolutions(const platform::scanner::ScanSettings& settings);
    // Whether the device can scan the area: inside its bounds and of some width and height.
    static bool AreaFits(const platform::scanner::ScanSettings& settings, const QRectF& area);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The area typed; false when a box holds no number.
    bool TypedArea(QRectF& area) const;

    platform::scanner::ScanSettings m_settings;
};
