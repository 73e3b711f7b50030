/*
 * Lets the user pick the DXF coordinate unit and factor, with further options for input or output.
 * The shared base keeps radios and edit box in step: a fixed unit fills in its factor, and
 * entering the box selects the typed-number radio. Each derived dialog loads its half of the
 * settings in OnInitDialog and writes it back in OnOK, only after AcceptFactor has passed.
 * Cancelling thus leaves the settings unchanged.
 */
#include "exchange/dxf/DxfDetailDialogs.h"

#include "platform/text/NumberParse.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

namespace {

// Index of the typed-number radio; the units below it, 0 to 3, take their factor from
// DxfSettings::UnitRatio.
constexpr int kNumeric = 4;
constexpr int kMillimetre = 1;

} // namespace

CDxfDetailDialog::CDxfDetailDialog(unsigned templateId, const Controls& controls, QWidget* parent)
    : CDialog(templateId, parent), m_controls(controls)
{
    for (int unit = 0; unit < kNumeric; ++unit)
        MapNotify(m_controls.units[unit], platform::ui::Notify::Clicked,
                  [this, unit] { SetFactor(DxfSettings::UnitRatio(unit)); });
    MapNotify(m_controls.factor, platform::ui::Notify::SetFocus, [this] { CheckUnit(kNumeric); });
    MapNotify(m_controls.factor, platform::ui::Notify::KillFocus, [this] { AcceptFactor(); });
    // Called through a lambda so that the virtual OnReset is resolved at the click and the output
    // dialog's override runs.
    MapNotify(m_controls.reset, platform::ui::Notify::Clicked, [this] { OnReset(); });
}

// The unit radios are not numbered in one run (the layer-name radios lie between them): each by its number.
void CDxfDetailDialog::CheckUnit(int unit)
{
    for (int i = 0; i <= kNumeric; ++i)
        CheckDlgButton(m_controls.units[i], i == unit);
}

void CDxfDetailDialog::SetFactor(double factor)
{
    // Fifteen digits keep binary rounding out of the box: 0.1 shows as 0.1, where seventeen would
    // show 0.10000000000000001.
    SetDlgItemText(m_controls.factor, QString::number(factor, 'g', 15));
}

void CDxfDetailDialog::ShowUnit(std::int32_t unit, double storedFactor)
{
    // An unknown stored unit, say 7, is shown as millimetres with that unit's ratio, and the
    // stored factor is ignored.
    if (unit < 0 || unit > kNumeric)
        unit = kMillimetre;
    SetFactor(unit == kNumeric ? storedFactor : DxfSettings::UnitRatio(unit));
    CheckUnit(unit);
}

double CDxfDetailDialog::TypedFactor() const
{
    const QString text = GetDlgItemText(m_controls.factor).trimmed();
    const platform::text::ParsedDouble value = platform::text::parseDouble(text);
    // The number must fill the whole box: "25.4mm" stops parsing at 4 of 6 characters and counts
    // as 0, which callers treat as not accepted.
    if (text.isEmpty() || value.end != text.size() || value.outOfRange || !std::isfinite(value.value) || value.value <= 0)
        return 0.0;
    return value.value;
}

std::int32_t CDxfDetailDialog::CheckedUnit(std::int32_t unit) const
{
    for (int i = 0; i <= kNumeric; ++i) {
        if (IsDlgButtonChecked(m_controls.units[i]))
            return i;
    }
    return unit;
}

bool CDxfDetailDialog::AcceptFactor()
{
    if (TypedFactor() > 0.0)
        return true;
    platform::ui::ShowMessageBox(this, QStringLiteral("倍率には 0 より大きい数値を入力してください。"), platform::ui::messageBoxCaption(),
                                 platform::ui::MB_ICONEXCLAMATION);
    // Only the box is reset; the checked radio stays. Returning false keeps the dialog open when
    // OnOK made the call.
    SetFactor(1.0);
    return false;
}

void CDxfDetailDialog::OnReset()
{
    CheckUnit(kMillimetre);
    SetFactor(1.0);
}

CDxfInDetailDialog::CDxfInDetailDialog(DxfSettings& settings, QWidget* parent)
    : CDxfDetailDialog(IDD, kControls, parent), m_settings(settings)
{
}

bool CDxfInDetailDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    ShowUnit(m_settings.importUnit, m_settings.importRatio);
    CheckDlgButton(IDC_CENTRE, m_settings.importCentre != 0);
    return result;
}

void CDxfInDetailDialog::OnOK()
{
    if (!AcceptFactor())
        return;
    m_settings.importRatio = TypedFactor();
    // The stored unit is the fallback, so it survives if no radio is checked.
    m_settings.importUnit = CheckedUnit(m_settings.importUnit);
    m_settings.importCentre = IsDlgButtonChecked(IDC_CENTRE) ? 1 : 0;
    EndDialog(platform::ui::IDOK);
}

CDxfOutDetailDialog::CDxfOutDetailDialog(DxfSettings& settings, QWidget* parent)
    : CDxfDetailDialog(IDD, kControls, parent), m_settings(settings)
{
}

bool CDxfOutDetailDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    ShowUnit(m_settings.exportUnit, m_settings.exportRatio);
    // The arguments are the first and last id of the group, 1407 to 1414, then the one to check.
    // Any stored value but 1 shows as names.
    CheckRadioButton(IDC_NUMBERS, IDC_NAMES, m_settings.exportLayerNaming == 1 ? IDC_NUMBERS : IDC_NAMES);
    return result;
}

void CDxfOutDetailDialog::OnReset()
{
    CDxfDetailDialog::OnReset();
    CheckRadioButton(IDC_NUMBERS, IDC_NAMES, IDC_NAMES);
}

void CDxfOutDetailDialog::OnOK()
{
    if (!AcceptFactor())
        return;
    m_settings.exportRatio = TypedFactor();
    m_settings.exportUnit = CheckedUnit(m_settings.exportUnit);
    // With neither radio checked the stored naming is kept.
    if (IsDlgButtonChecked(IDC_NAMES))
        m_settings.exportLayerNaming = 0;
    else if (IsDlgButtonChecked(IDC_NUMBERS))
        m_settings.exportLayerNaming = 1;
    EndDialog(platform::ui::IDOK);
}
