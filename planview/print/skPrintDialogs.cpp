/*
 * Runs the print and print setup dialogs, which share a printer list and the settings in
 * m_printer. The base class fills the list and calls the virtual OnPrinterChanged once at the
 * start and after each new choice, where a derived dialog refreshes what depends on the printer.
 * DoDataExchange moves values between controls and members, the base part first. Run prefers an
 * installed handler, which can answer a dialog without showing it.
 */
#include "planview/print/skPrintDialogs.h"

#include "document/AppPrinter.h"
#include "document/DocumentHost.h"
#include "planview/dialogs/skSheetDialogs.h"
#include "platform/print/PrinterLists.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/DataExchange.h"

#include <QComboBox>
#include <QSlider>

#include <algorithm>

using platform::print::PrinterSettings;

namespace {

constexpr double kMaxPrintMargin = 9999.9;
constexpr quint32 kDefaultLineWeight = 1;

PrintDialogs::Handler& InstalledHandler()
{
    static PrintDialogs::Handler handler;
    return handler;
}

} // namespace

PrintDialogs::Handler PrintDialogs::SetHandler(Handler handler)
{
    // The previous handler is returned so that a caller can put it back; an empty one makes Run
    // show the dialog again.
    return std::exchange(InstalledHandler(), std::move(handler));
}

int skPrinterChoiceDialog::Run()
{
    if (const PrintDialogs::Handler& handler = InstalledHandler(); handler)
        return handler(*this);
    return DoModal();
}

bool skPrinterChoiceDialog::OnInitDialog()
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PRINTER)) {
        platform::print::FillPrinterList(combo, m_printer.printer);
        // Attached after the list is filled, so that filling it does not count as a choice.
        MapNotify(IDC_PRINTER, platform::ui::Notify::SelChange, [this, combo] {
            m_printer.printer = combo->currentData().toString();
            OnPrinterChanged();
        });
    }
    const bool focus = CDialog::OnInitDialog();
    OnPrinterChanged();
    return focus;
}

void skPrinterChoiceDialog::DoDataExchange(CDataExchange* pDX)
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PRINTER); combo && pDX->m_bSaveAndValidate)
        m_printer.printer = combo->currentData().toString();
}

skPrintDialog2D::skPrintDialog2D(QWidget* parent) : skPrinterChoiceDialog(IDD, parent)
{
    const auto key = platform::registry::openApplicationSection(u"Print");
    const quint32 stored = key ? key->readDword(u"PrintFatLine").value_or(kDefaultLineWeight) : kDefaultLineWeight;
    // The limit is applied while the value is still unsigned: a stored 4294967295 becomes
    // kMaxLineWeight, whereas converted first it would be -1 and slip under the limit.
    m_lineWeight = int(std::min<quint32>(stored, kMaxLineWeight));
}

bool skPrintDialog2D::OnInitDialog()
{
    if (auto* slider = GetDlgItemAs<QSlider>(IDC_LINE_WEIGHT))
        slider->setRange(0, kMaxLineWeight);
    return skPrinterChoiceDialog::OnInitDialog();
}

void skPrintDialog2D::OnPrinterChanged()
{
    // Only the PDF file printer asks for a file.
    for (unsigned id : {IDC_FILE, IDC_FILE_LABEL})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_printer.IsPdf());
}

void skPrintDialog2D::DoDataExchange(CDataExchange* pDX)
{
    skPrinterChoiceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE, m_printer.outputFile);
    // The first button stands for 0 and the second for 1, so m_halftone is 0 when the "on" button
    // is chosen.
    DDX_TwoRadio(IDC_HALFTONE_ON, pDX, IDC_HALFTONE_OFF, m_halftone);
    if (auto* slider = GetDlgItemAs<QSlider>(IDC_LINE_WEIGHT)) {
        if (pDX->m_bSaveAndValidate)
            m_lineWeight = slider->value();
        else
            slider->setValue(m_lineWeight);
    }
}

void skPrintDialog2D::OnOK()
{
    if (!UpdateData(true))
        return;
    // A PDF needs a file name of more than spaces; without one the field gets the focus and the
    // dialog stays open.
    if (m_printer.IsPdf() && m_printer.outputFile.trimmed().isEmpty()) {
        if (QWidget* file = GetDlgItem(IDC_FILE))
            file->setFocus();
        return;
    }
    // The line weight is remembered only once the input is accepted, and a section that cannot be
    // opened does not keep the dialog from closing.
    if (const auto key = platform::registry::createUserSection(u"Print"))
        key->setDword(u"PrintFatLine", quint32(m_lineWeight));
    EndDialog(platform::ui::IDOK);
}

skPrintSetupDialog2D::skPrintSetupDialog2D(QWidget* parent) : skPrinterChoiceDialog(IDD, parent)
{
    for (unsigned radio : {IDC_AUTOMATIC, IDC_NUMERIC})
        MapNotify(radio, platform::ui::Notify::Clicked, [this] {
            // UpdateData has to come first: it brings the clicked button into m_automaticScale,
            // which EnableScale reads.
            UpdateData(true);
            EnableScale();
        });
}

bool skPrintSetupDialog2D::OnInitDialog()
{
    FillScaleList(GetDlgItemAs<QComboBox>(IDC_SCALE));
    const bool focus = skPrinterChoiceDialog::OnInitDialog();
    if (m_frameEditing)
        SetDlgItemText(IDC_SCALE_GROUP, platform::ui::LoadString(kFrameEditingCaption));
    EnableScale();
    return focus;
}

void skPrintSetupDialog2D::OnPrinterChanged()
{
    platform::print::FillPaperChoices(GetDlgItemAs<QComboBox>(IDC_PAPER), m_printer);
}

void skPrintSetupDialog2D::EnableScale()
{
    // While the frame is edited the scale is locked altogether; otherwise the list is open only
    // for the numeric choice, m_automaticScale 0.
    for (unsigned id : {IDC_AUTOMATIC, IDC_NUMERIC})
        if (QWidget* radio = GetDlgItem(id))
            radio->setEnabled(!m_frameEditing);
    if (QWidget* combo = GetDlgItem(IDC_SCALE))
        combo->setEnabled(!m_frameEditing && m_automaticScale == 0);
}

void skPrintSetupDialog2D::DoDataExchange(CDataExchange* pDX)
{
    skPrinterChoiceDialog::DoDataExchange(pDX);
    // An empty list has no current data, and toInt would then overwrite paperCode with 0.
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PAPER); combo && pDX->m_bSaveAndValidate && combo->count() > 0)
        m_printer.paperCode = combo->currentData().toInt();
    // The button pair counts the opposite way to portrait: portrait 1 is button 0, portrait 0 is
    // button 1. The local value is turned round before and after the exchange, so both directions
    // work.
    int landscape = m_printer.portrait ? 0 : 1;
    DDX_TwoRadio(IDC_PORTRAIT, pDX, IDC_LANDSCAPE, landscape);
    m_printer.portrait = landscape ? 0 : 1;
    DDX_Text(pDX, IDC_LEFT, m_left);
    // Each range check directly follows the exchange of its own field, the order DDV routines rely
    // on to point at the right control when a value is refused.
    DDV_MinMaxDouble(pDX, m_left, 0.0, kMaxPrintMargin);
    DDX_Text(pDX, IDC_RIGHT, m_right);
    DDV_MinMaxDouble(pDX, m_right, 0.0, kMaxPrintMargin);
    DDX_Text(pDX, IDC_TOP, m_top);
    DDV_MinMaxDouble(pDX, m_top, 0.0, kMaxPrintMargin);
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDV_MinMaxDouble(pDX, m_bottom, 0.0, kMaxPrintMargin);
    DDX_TwoRadio(IDC_NUMERIC, pDX, IDC_AUTOMATIC, m_automaticScale);
    DDX_TextLength(IDC_SCALE, m_scale, QString(), pDX);
}
