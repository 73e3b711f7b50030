// The image scanners of the system through SANE. A session starts SANE for the time it lives and
// lists the devices; a device delivers one image, 8-bit grey or colour (lineart and 16-bit
// samples are reduced to 8 bits), as a packed DIB. Everything runs on the calling thread, and
// only one session may live at a time.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::scanner {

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
    QString reason; // SANE's text for what went wrong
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
    ScanOutcome ScanOne(const QString& deviceName, QByteArray& dib) const;

private:
    bool m_open = false;
};

} // namespace platform::scanner
