/*
 * Drives a scan in four calls that build on each other: loading creates the session, opening fills
 * the device list from it, acquiring scans into m_transfer, and closing drops both. Acquire
 * returns false without a session or device, or when the device choice is cancelled. A true result
 * does not promise an image, since cancelled settings and failed scans also give it, so the caller
 * has to look at m_transfer.
 */
#include "elements/raster/SaneTwain.h"

#include "elements/raster/ScanSettingsDialog.h"
#include "platform/scanner/SaneScanner.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>

namespace {

constexpr unsigned kScanFailed = 39180, kChooseCaption = 39181, kChooseLabel = 39182;

} // namespace

using platform::scanner::ScanStatus;

// Defined here because the header only forward-declares SaneSession and Device, and the members
// holding them need the complete types.
SaneTwain::SaneTwain() = default;

SaneTwain::~SaneTwain() = default;

bool SaneTwain::LoadSourceManager()
{
    m_session = std::make_unique<platform::scanner::SaneSession>();
    // A session that did not open is dropped, so the other methods need only test the pointer.
    if (!m_session->IsOpen())
        m_session.reset();
    return m_session != nullptr;
}

bool SaneTwain::OpenSourceManager(QWidget* parent)
{
    m_parent = parent;
    if (m_session)
        m_devices = m_session->Devices();
    return !m_devices.empty();
}

int SaneTwain::ChooseDevice() const
{
    if (m_devices.size() == 1)
        return 0;
    QStringList labels;
    for (const auto& device : m_devices)
        labels << device.label;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(m_parent, platform::ui::LoadString(kChooseCaption),
                                                 platform::ui::LoadString(kChooseLabel), labels, 0, false, &ok);
    return ok ? int(labels.indexOf(chosen)) : -1;
}

bool SaneTwain::Acquire()
{
    // Cleared before any early return, so no earlier image passes for this one.
    m_transfer.clear();
    if (!m_session || m_devices.empty())
        return false;
    const int chosen = ChooseDevice();
    if (chosen < 0)
        return false;
    const platform::scanner::Device& device = m_devices[size_t(chosen)];
    // The device's own settings first, as a source shows its own window before it scans; a device
    // that cannot be asked fails in the scan with its reason.
    std::optional<platform::scanner::ScanSettings> settings = m_session->ReadSettings(device.name);
    if (settings) {
        ScanSettingsDialog dialog(*settings, m_parent);
        if (dialog.DoModal() != platform::ui::IDOK)
            return true; // no image, as when a scan is cancelled
        settings = dialog.Settings();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::scanner::ScanOutcome outcome =
        m_session->ScanOne(device.name, m_transfer, settings ? &*settings : nullptr);
    QApplication::restoreOverrideCursor();
    // Partial data goes for every status but Done, while only Failed brings a message.
    if (outcome.status != ScanStatus::Done)
        m_transfer.clear();
    if (outcome.status == ScanStatus::Failed)
        AfxMessageBox(platform::ui::FormatString(kScanFailed, device.label, outcome.reason), platform::ui::MB_ICONSTOP);
    return true;
}

void SaneTwain::CloseSourceManager()
{
    m_devices.clear();
    m_session.reset();
}

void SaneTwain::Install()
{
    CTwain::SetFactory([] { return std::make_unique<SaneTwain>(); });
}
