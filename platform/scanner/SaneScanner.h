// The image scanners of the system through SANE. A session starts SANE for the time it lives and
// lists the devices; a device delivers one image, 8-bit grey or colour (lineart and 16-bit
// samples are reduced to 8 bits), as a packed DIB. Everything runs on the calling thread, and
// only one session may live at a time.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::scanner {

// SANE's library, opened when the first session starts.
inline constexpr char kSaneLibrary[] = "libsane.so.1";

struct Device
{
    QString name;  // what SANE opens it by
    QString label; // vendor and model, for the user
};

enum class ScanStatus {
    Done,
    Cancelled,   // the device or the user stopped the scan
    Failed,      // the device could not be opened or delivered no usable image
};

struct ScanOutcome
{
    ScanStatus status = ScanStatus::Failed;
    QString reason; // what went wrong, for the user
};

// What a device lets the user set before a scan, read from its SANE options; a setting the device
// lacks (or has switched off) is absent and left to the device.
struct ScanSettings
{
    // The scan modes by SANE's names ("Color", "Gray", "Lineart"...) and the one chosen.
    QStringList modes;
    QString mode;
    // Resolutions in dots per inch: the device's list, or its range when the list is empty; 0 for
    // the chosen one when the device has no resolution.
    std::vector<double> resolutions;
    double minResolution = 0.0;
    double maxResolution = 0.0;
    double resolution = 0.0;
    // The area the device can scan and the one chosen, millimetres from its top left corner.
    bool hasArea = false;
    QRectF bounds;
    QRectF area;
    // A quick scan at the device's preview quality.
    bool hasPreview = false;
    bool preview = false;
};

class SaneSession
{
public:
    SaneSession();
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    // SANE started.
    bool IsOpen() const { return m_open; }
    // The devices SANE finds now (local and networked); empty when the query fails.
    std::vector<Device> Devices() const;
    // Scans one image from the device into `dib` (8-bit grey with a grey colour table, or 24-bit
    // colour; the scan resolution as the picture's resolution). Only the first frame of a
    // multi-page source is taken.
    // With settings, the device takes them before the scan (a value it refuses fails the scan).
    ScanOutcome ScanOne(const QString& deviceName, QByteArray& dib, const ScanSettings* settings = nullptr) const;
    // The device's settings as it stands; none, with the reason, when it cannot be opened.
    std::optional<ScanSettings> ReadSettings(const QString& deviceName, QString* reason = nullptr) const;

private:
    bool m_open = false;
};

} // namespace platform::scanner
