/*
 * Lets the user choose a monitor, the stereo values and a track, and leaves the choice in m_result
 * and m_track. OnInitDialog fills the controls from the stored settings, the screens and the
 * document's tracks; OnOK reads them back, so the two must agree on the slider offsets and on
 * combo rows matching m_monitors. OnOK also changes shared state: the document's current track and
 * the registry.
 */
#include "view3d/CDlgFullScreenSetting.h"

#include "core/ModelServices.h"
#include "elements/track/skTrack.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr auto kDashes = "---------------------------------";
constexpr unsigned kMonitorName = 46400; // "ディスプレイ %1"

} // namespace

bool CDlgFullScreenSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    const skFullScreenSettings stored = skFullScreenSettings::Stored();
    CheckDlgButton(IDC_STEREO, stored.stereo ? 1 : 0);
    // A list set beforehand is kept, as is the one from an earlier run of the same dialog object.
    if (m_monitors.empty())
        for (QScreen* screen : QGuiApplication::screens())
            // The desktop's own names ("screen", "XWAYLAND0") mean nothing to a user: monitors go by number.
            m_monitors.push_back({platform::ui::LoadString(kMonitorName).arg(m_monitors.size() + 1), screen->geometry(),
                                  screen == QGuiApplication::primaryScreen()});
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_MONITOR)) {
        combo->clear();
        for (const Monitor& monitor : m_monitors) {
            combo->addItem(QStringLiteral("%1   %2 × %3").arg(monitor.name).arg(monitor.geometry.width()).arg(monitor.geometry.height()));
            // The entry just added is the last row, so count() - 1 selects the primary monitor.
            if (monitor.primary)
                combo->setCurrentIndex(combo->count() - 1);
        }
    }
    // The sliders start at 0, so the signed values are shifted: parallax -1 to 1 becomes 0 to 2,
    // convergence -2 to 2 becomes 0 to 4. A stored convergence of -1 gives position 1.
    const std::pair<unsigned, int> sliders[] = {{IDC_PARALLAX, stored.parallax + 1}, {IDC_DEPTH, stored.convergence + 2}};
    for (const auto& [id, position] : sliders)
        if (auto* slider = GetDlgItemAs<QAbstractSlider>(id)) {
            slider->setRange(0, id == IDC_PARALLAX ? 2 : 4);
            slider->setValue(position);
        }
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_TRACK)) {
        combo->clear();
        // The dashes carry the id 0, which OnOK takes as no track.
        combo->addItem(QString::fromLatin1(kDashes), QVariant::fromValue<qulonglong>(0));
        if (skTrackIDArray* ids = ITrackDocument::OpenTrackIDs()) {
            ids->RemoveMissing();
            for (const std::uint64_t id : ids->IDs)
                if (const skTrack* track = FindTrackByID(id))
                    combo->addItem(track->GetName(), QVariant::fromValue<qulonglong>(id));
        }
        // The dashes are selected even when the document has a current track, so playing needs a
        // deliberate choice.
        combo->setCurrentIndex(0);
    }
    EnableByStereo();
    MapNotify(IDC_STEREO, platform::ui::Notify::Clicked, [this] { EnableByStereo(); });
    MapNotify(IDC_HELP_PAGE, platform::ui::Notify::Clicked, [this] {
        if (m_app)
            m_app->ShowHelpPage(QStringLiteral("FullScreen.html"), this);
    });
    return true;
}

void CDlgFullScreenSetting::EnableByStereo()
{
    const bool stereo = IsDlgButtonChecked(IDC_STEREO) != 0;
    // Both ends are included; an id without a control is skipped.
    for (unsigned id = 1907; id <= 1914; ++id)
        if (QWidget* label = GetDlgItem(id))
            label->setEnabled(stereo);
}

void CDlgFullScreenSetting::OnOK()
{
    const auto* monitors = GetDlgItemAs<QComboBox>(IDC_MONITOR);
    const int monitor = monitors ? monitors->currentIndex() : -1;
    // Every entry has its monitor; without a selection the frame's own monitor is used.
    m_result.monitor = monitor >= 0 && monitor < int(m_monitors.size()) ? monitor : -1;
    m_result.stereo = IsDlgButtonChecked(IDC_STEREO) != 0;
    const auto position = [this](unsigned id) {
        const auto* slider = GetDlgItemAs<QAbstractSlider>(id);
        return slider ? slider->value() : 0;
    };
    // Undoes the shifts of OnInitDialog: parallax position 2 gives 1, depth position 0 gives -2.
    m_result.parallax = position(IDC_PARALLAX) - 1;
    m_result.convergence = position(IDC_DEPTH) - 2;
    m_track = 0;
    if (const auto* tracks = GetDlgItemAs<QComboBox>(IDC_TRACK))
        m_track = tracks->currentData().toULongLong();
    m_result.play = m_track != 0;
    // Choosing the dashes leaves the document's current track unchanged.
    if (m_track)
        if (skTrackIDArray* ids = ITrackDocument::OpenTrackIDs())
            ids->CurrentID = m_track;
    if (const auto key = platform::registry::createUserSection(u"Others")) {
        key->setDword(u"FULLSCREEN_3D", m_result.stereo ? 1 : 0);
        // A negative value is stored as its 32-bit two's complement: -1 becomes 0xFFFFFFFF.
        key->setDword(u"FULLSCREEN_PARALLAX", quint32(std::int32_t(m_result.parallax)));
        key->setDword(u"FULLSCREEN_CONVERGENCE", quint32(std::int32_t(m_result.convergence)));
    }
    EndDialog(platform::ui::IDOK);
}
