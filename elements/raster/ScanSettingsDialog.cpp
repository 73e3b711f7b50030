/*
 * Edits a private copy of a device's scan settings. OnInitDialog spreads the copy over the
 * controls, and OnOK checks the typed area before it writes anything back, so a refused or
 * cancelled dialog leaves the copy as it was given. A combo box without a selection means that its
 * setting stays unchanged. The two static helpers hold the rules for resolutions and areas and
 * need no open dialog.
 */
#include "elements/raster/ScanSettingsDialog.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kAreaRefused = 39183;
constexpr double kUsualResolutions[] = {75, 100, 150, 200, 300, 400, 600, 1200};

QString Millimetres(double value)
{
    return platform::text::format(u"%.1f", value);
}

} // namespace

using platform::scanner::ScanSettings;

ScanSettingsDialog::ScanSettingsDialog(ScanSettings settings, QWidget* parent)
    : CDialog(IDD, parent), m_settings(std::move(settings))
{
}

// A range of 100 to 600 with 240 as the current value gives 100, 150, 200, 240, 300, 400, 600.
// With neither a list nor a range, only a current value above zero is offered.
std::vector<double> ScanSettingsDialog::OfferedResolutions(const ScanSettings& settings)
{
    std::vector<double> offered = settings.resolutions;
    if (offered.empty() && settings.maxResolution > 0.0) {
        for (const double usual : kUsualResolutions)
            if (usual >= settings.minResolution && usual <= settings.maxResolution)
                offered.push_back(usual);
    }
    if (settings.resolution > 0.0 && std::find(offered.begin(), offered.end(), settings.resolution) == offered.end())
        offered.push_back(settings.resolution);
    std::sort(offered.begin(), offered.end());
    return offered;
}

bool ScanSettingsDialog::AreaFits(const ScanSettings& settings, const QRectF& area)
{
    // A hundredth of a millimetre of rounding in what was typed is no reason to refuse.
    const QRectF bounds = settings.bounds.adjusted(-0.01, -0.01, 0.01, 0.01);
    // The extent is tested first because QRectF::contains normalises its rectangles and would
    // accept swapped edges. With a right bound of 215.9, a typed 215.905 passes and 216.0 does
    // not.
    return area.width() > 0.0 && area.height() > 0.0 && bounds.contains(area);
}

bool ScanSettingsDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    if (auto* modes = GetDlgItemAs<QComboBox>(IDC_MODE)) {
        modes->addItems(m_settings.modes);
        // A mode missing from the list gives index -1, which selects nothing, and OnOK then keeps
        // the mode as it is.
        modes->setCurrentIndex(int(m_settings.modes.indexOf(m_settings.mode)));
        modes->setEnabled(!m_settings.modes.isEmpty());
    }
    if (auto* resolutions = GetDlgItemAs<QComboBox>(IDC_RESOLUTION)) {
        // Each item carries the exact number as its data, because %g shows only six significant
        // digits; OnOK reads the data, not the text.
        for (const double dpi : OfferedResolutions(m_settings))
            resolutions->addItem(platform::text::format(u"%g", dpi), dpi);
        // Also undoes the selection QComboBox makes by itself on the first item: a resolution that
        // is not found gives -1.
        resolutions->setCurrentIndex(resolutions->findData(m_settings.resolution));
        resolutions->setEnabled(m_settings.resolution > 0.0);
    }
    const QRectF& area = m_settings.area;
    const std::pair<unsigned, double> corners[] = {
        {IDC_LEFT, area.left()}, {IDC_TOP, area.top()}, {IDC_RIGHT, area.right()}, {IDC_BOTTOM, area.bottom()}};
    for (const auto& [box, value] : corners) {
        SetDlgItemText(box, m_settings.hasArea ? Millimetres(value) : QString());
        if (QWidget* edit = GetDlgItem(box))
            edit->setEnabled(m_settings.hasArea);
    }
    CheckDlgButton(IDC_PREVIEW, m_settings.preview);
    if (QWidget* preview = GetDlgItem(IDC_PREVIEW))
        preview->setEnabled(m_settings.hasPreview);
    return result;
}

bool ScanSettingsDialog::TypedArea(QRectF& area) const
{
    double corners[4];
    const unsigned boxes[] = {IDC_LEFT, IDC_TOP, IDC_RIGHT, IDC_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        const QString text = GetDlgItemText(boxes[i]).trimmed();
        const platform::text::ParsedDouble value = platform::text::parseDouble(text);
        // The number must fill the whole box, so trailing text such as in "12 mm" is refused, as
        // are an empty box and an infinite value.
        if (text.isEmpty() || value.end != text.size() || value.outOfRange || !std::isfinite(value.value))
            return false;
        corners[i] = value.value;
    }
    // The corners are not reordered: left 100 and right 20 give a width of -80, which AreaFits
    // refuses.
    area = QRectF(QPointF(corners[0], corners[1]), QPointF(corners[2], corners[3]));
    return true;
}

void ScanSettingsDialog::OnOK()
{
    QRectF area;
    // TypedArea must run first, since it fills the area that AreaFits tests.
    if (m_settings.hasArea && (!TypedArea(area) || !AreaFits(m_settings, area))) {
        const QRectF& b = m_settings.bounds;
        // The message takes its limits as left, right, top, bottom, unlike the order of the boxes.
        platform::ui::ShowMessageBox(this,
                                     platform::ui::LoadString(kAreaRefused)
                                         .arg(Millimetres(b.left()), Millimetres(b.right()), Millimetres(b.top()),
                                              Millimetres(b.bottom())),
                                     QString(), platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    if (m_settings.hasArea)
        m_settings.area = area;
    if (const auto* modes = GetDlgItemAs<QComboBox>(IDC_MODE); modes && modes->currentIndex() >= 0)
        m_settings.mode = modes->currentText();
    if (const auto* resolutions = GetDlgItemAs<QComboBox>(IDC_RESOLUTION); resolutions && resolutions->currentIndex() >= 0)
        m_settings.resolution = resolutions->currentData().toDouble();
    if (m_settings.hasPreview)
        m_settings.preview = IsDlgButtonChecked(IDC_PREVIEW);
    // Called last, so the settings are complete when the dialog ends.
    CDialog::OnOK();
}
