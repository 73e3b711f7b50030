// The scanner of the picture classes over the machine's SANE scanners: loading the source manager
// starts SANE, opening it finds the devices, acquiring lets the user pick one when there are
// several, shows the device's settings and scans one image from it with them. A failed scan is reported here with the device's reason;
// the caller then finds no image.
#pragma once

#include "core/CTwain.h"

#include <memory>
#include <vector>

namespace platform::scanner {
class SaneSession;
struct Device;
} // namespace platform::scanner

class SaneTwain : public CTwain
{
public:
    SaneTwain();
    ~SaneTwain() override;

    bool LoadSourceManager() override;
    bool OpenSourceManager(QWidget* parent) override;
    bool Acquire() override;
    void CloseSourceManager() override;

    // Makes SaneTwain the scanner that CTwain::Create gives.
    static void Install();

private:
    // The device to scan with: the only one, or the user's choice; -1 when cancelled.
    int ChooseDevice() const;

    std::unique_ptr<platform::scanner::SaneSession> m_session;
    std::vector<platform::scanner::Device> m_devices;
    QWidget* m_parent = nullptr;
};
