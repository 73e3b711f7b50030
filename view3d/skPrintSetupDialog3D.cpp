/*
 * Collects the page, title and resolution settings for printing the 3D view and keeps them in
 * public members for the caller. Run either hands the dialog to an installed handler or shows it.
 * On screen, a change of printer refills the paper list and switches the file field,
 * DoDataExchange moves the values both ways, and OnOK holds the dialog open until they are usable.
 */
#include "view3d/skPrintSetupDialog3D.h"

#include "platform/print/PrinterLists.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "uikit/DataExchange.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxLength = 9999.9;

skPrintSetupDialog3D::Handler& Installed3DHandler()
{
    // A local static is built on first use, so a handler can be installed even during static
    // initialisation.
    static skPrintSetupDialog3D::Handler handler;
    return handler;
}

void ExchangeMillimetres(CDataExchange* pDX, unsigned id, double& value)
{
    DDX_Text(pDX, id, value);
    DDV_MinMaxDouble(pDX, value, 0.0, kMaxLength);
}

} // namespace

skPrintSetupDialog3D::Handler skPrintSetupDialog3D::SetHandler(Handler handler)
{
    // Returning the old handler lets a caller put it back afterwards.
    return std::exchange(Installed3DHandler(), std::move(handler));
}

int skPrintSetupDialog3D::Run()
{
    if (const Handler& handler = Installed3DHandler(); handler)
        return handler(*this);
    return DoModal();
}

bool skPrintSetupDialog3D::OnInitDialog()
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PRINTER)) {
        platform::print::FillPrinterList(combo, m_printer.printer);
        MapNotify(IDC_PRINTER, platform::ui::Notify::SelChange, [this, combo] {
            // The new printer must be stored first, since OnPrinterChanged works from m_printer
            // and not from the combo box.
            m_printer.printer = combo->currentData().toString();
            OnPrinterChanged();
        });
    }
    MapNotify(IDC_FONT, platform::ui::Notify::Clicked, [this] { ChooseFont(); });
    // The program renders with OpenGL only: the library notes say nothing here.
    for (unsigned id : {IDC_LIBRARY_NOTE, IDC_LIBRARY})
        if (QWidget* note = GetDlgItem(id))
            note->hide();
    const bool focus = CDialog::OnInitDialog();
    OnPrinterChanged();
    return focus;
}

void skPrintSetupDialog3D::OnPrinterChanged()
{
    platform::print::FillPaperChoices(GetDlgItemAs<QComboBox>(IDC_PAPER), m_printer);
    for (unsigned id : {IDC_FILE, IDC_FILE_LABEL})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_printer.IsPdf());
}

void skPrintSetupDialog3D::ChooseFont()
{
    QFont font(m_font.face.isEmpty() ? QFont().family() : m_font.face);
    // The height is stored negative and shown as a positive point size: -12 opens as 12, and 0
    // becomes 1.
    font.setPointSize(std::max(1, std::abs(m_font.height)));
    font.setBold(m_font.weight >= 700);
    font.setItalic(m_font.bytes[0] != 0);
    bool ok = false;
    font = QFontDialog::getFont(&ok, font, this);
    if (!ok)
        return;
    // Red sits in the low byte, so 0x0000FF opens as pure red; the line that stores the choice
    // packs it the same way.
    const QColor color = QColorDialog::getColor(
        QColor(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF), this);
    m_font.SetFace(font.family());
    // Qt reports a point size of -1 for a font sized in pixels; the lower limit turns that into 1.
    m_font.height = -std::max(1, font.pointSize());
    m_font.weight = font.bold() ? 700 : 400;
    m_font.bytes[0] = font.italic() ? 1 : 0;
    // Cancelling the colour dialog gives an invalid colour: the old one stays, while the font
    // chosen before it is kept.
    if (color.isValid())
        m_color = color.red() | (color.green() << 8) | (color.blue() << 16);
}

void skPrintSetupDialog3D::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PRINTER))
            m_printer.printer = combo->currentData().toString();
        // With an empty paper list the earlier code is kept, as currentData would yield 0.
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PAPER); combo && combo->count() > 0)
            m_printer.paperCode = combo->currentData().toInt();
    }
    DDX_Text(pDX, IDC_FILE, m_printer.outputFile);
    // The radio pair counts portrait as 0 and landscape as 1, the reverse of the stored flag, so
    // it is flipped before and after the exchange.
    int landscape = m_printer.portrait ? 0 : 1;
    DDX_TwoRadio(IDC_PORTRAIT, pDX, IDC_LANDSCAPE, landscape);
    m_printer.portrait = landscape ? 0 : 1;
    ExchangeMillimetres(pDX, IDC_BOTTOM, m_bottom);
    ExchangeMillimetres(pDX, IDC_LEFT, m_left);
    ExchangeMillimetres(pDX, IDC_RIGHT, m_right);
    ExchangeMillimetres(pDX, IDC_TOP, m_top);
    ExchangeMillimetres(pDX, IDC_TITLE_X, m_titleX);
    ExchangeMillimetres(pDX, IDC_TITLE_Y, m_titleY);
    DDX_Text(pDX, IDC_TITLE, m_title);
    DDX_TwoRadio(IDC_CENTRE, pDX, IDC_TOP_LEFT, m_position);
    DDX_Radio(pDX, IDC_NORMAL, m_resolution);
    // None checked: the fine resolution.
    if (m_resolution < 0)
        m_resolution = 1;
}

void skPrintSetupDialog3D::OnOK()
{
    if (!UpdateData(true))
        return;
    // The PDF file printer needs the file it writes.
    if (m_printer.IsPdf() && m_printer.outputFile.trimmed().isEmpty()) {
        // The dialog stays open with the focus on the missing name; a name made of blanks counts
        // as missing.
        if (QWidget* file = GetDlgItem(IDC_FILE))
            file->setFocus();
        return;
    }
    EndDialog(platform::ui::IDOK);
}
