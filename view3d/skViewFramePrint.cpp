// The print of the 3D view: the frame's own printer and paper, the setup dialog, and one page
// with the view rendered off screen at a size the resolution allows, stretched onto the margin
// area, and the title at the area's corner. A progress window's Cancel ends the job unwritten.
#include "view3d/skViewFrame.h"

#include "core/ModelServices.h"
#include "document/AppPrinter.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "view3d/CPrintingDialog.h"
#include "view3d/Print3DPage.h"
#include "view3d/skPrintSetupDialog3D.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Prints the current view on a single page, from the setup dialog to the end of the printer job.
// The choices live in two places: the frame's m_printer holds printer and paper, and the
// Print3DSettings passed in hold margins, title and resolution; both change only after OK.
// PrintView then makes a printer from m_printer, has the page computed from the printer's metrics,
// and draws picture and title onto it. Once the painter has begun, every way out goes through
// AbortJob or painter.end.
constexpr unsigned kPrintCommand = 32860;
constexpr unsigned kNoPrinter = 38436;
constexpr unsigned kPrintingTo = 36313; // "%s へ出力中"
constexpr unsigned kFirstPage = 38081;
constexpr unsigned kJobNotStarted = 61702;
constexpr int kJobNameLength = 31;

// Ends a job without a page: the printer drops it, and a PDF file begun for it is removed.
void AbortJob(QPainter& painter, QPrinter& printer)
{
    // Abort comes before the painter's end, because ending first would complete the job and send
    // the page.
    const bool dropped = printer.abort();
    if (painter.isActive())
        painter.end();
    // The file is removed here only when abort reports that it could not drop the job.
    if (!dropped && printer.outputFormat() == QPrinter::PdfFormat)
        QFile::remove(printer.outputFileName());
}

QFont TitleFontOn(const TitleFont& stored, int dpiY)
{
    QFont font(stored.face);
    // The stored height is in points at 72 to the inch.
    font.setPixelSize(std::max(1, std::abs(stored.height) * dpiY / 72));
    // A weight of 0 or less leaves the font's own weight; others are held to the range Qt accepts.
    if (stored.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(stored.weight, 1, 1000)));
    font.setItalic(stored.bytes[0] != 0);
    font.setUnderline(stored.bytes[1] != 0);
    font.setStrikeOut(stored.bytes[2] != 0);
    return font;
}

// The dialog filled from the document's 3D print settings and the frame's printer.
void FillDialog(skPrintSetupDialog3D& dialog, const Print3DSettings& print,
                const platform::print::PrinterSettings& printer)
{
    dialog.m_printer = printer;
    // The margins are stored in the order left, top, right, bottom, and StoreDialog has to write
    // them back in that same order.
    dialog.m_left = print.margins[0];
    dialog.m_top = print.margins[1];
    dialog.m_right = print.margins[2];
    dialog.m_bottom = print.margins[3];
    dialog.m_titleX = print.titleX;
    dialog.m_titleY = print.titleY;
    dialog.m_title = print.titleText;
    dialog.m_font = print.titleFont;
    dialog.m_color = print.titleColor;
    dialog.m_position = print.printOrigin;
    dialog.m_resolution = print.resolution;
}

// Mirrors FillDialog field by field, so a new setting belongs in both. The printer is left out,
// since PrintView keeps it in the frame.
void StoreDialog(const skPrintSetupDialog3D& dialog, Print3DSettings& print)
{
    print.margins = {dialog.m_left, dialog.m_top, dialog.m_right, dialog.m_bottom};
    print.titleX = dialog.m_titleX;
    print.titleY = dialog.m_titleY;
    print.titleText = dialog.m_title;
    print.titleFont = dialog.m_font;
    print.titleColor = dialog.m_color;
    print.printOrigin = dialog.m_position;
    print.resolution = dialog.m_resolution;
}

} // namespace

int skViewFrame::GetPaperSize(double& width, double& height, int& portrait) const
{
    return AppPrinter::PaperSizeOf(m_printer, width, height, portrait);
}

// Changes the frame's printer alone; the document's settings take over the paper at the next
// confirmed print.
void skViewFrame::SetPrinterPaper(int portrait, int code, double width, double height)
{
    AppPrinter::ChoosePaper(m_printer, portrait, code, width, height);
}

// The play is ended first because the print renders through the same view. The settings go on by
// reference, so what the user confirms lands in the document.
void skViewFrame::OnPrint()
{
    KillThread();
    if (auto* document = dynamic_cast<CCorbelDoc*>(ModelServices::Document()))
        PrintView(document->State().defaults.m_3DPrint, document->GetTitle());
}

void skViewFrame::PrintView(Print3DSettings& print, const QString& title)
{
    if (!m_view)
        return;
    // The view's size gives the page computation its proportions and is taken before the dialog
    // opens.
    const int viewWidth = m_view->width(), viewHeight = m_view->height();
    skPrintSetupDialog3D dialog(this);
    FillDialog(dialog, print, m_printer);
    // Leaving the dialog any other way changes neither the printer nor the document's settings.
    if (dialog.Run() != platform::ui::IDOK)
        return;
    m_printer = dialog.m_printer;
    // GetPaperSize reads m_printer, so the assignment above has to come first. It returns the
    // paper type and fills width, height and orientation.
    print.paperType = GetPaperSize(print.paperWidth, print.paperHeight, print.orientation);
    StoreDialog(dialog, print);

    const std::unique_ptr<QPrinter> printer = platform::print::MakePrinter(m_printer);
    if (!printer || !printer->isValid()) {
        AfxMessageBox(kNoPrinter, platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    const QString job = title.left(kJobNameLength);
    printer->setDocName(job);

    CPrintingDialog progress(this);
    // If the progress window cannot be made, the print goes on without showing it.
    if (progress.Create(this)) {
        progress.setWindowModality(Qt::WindowModal);
        progress.SetDlgItemText(CPrintingDialog::IDC_DOCUMENT, job);
        progress.SetDlgItemText(CPrintingDialog::IDC_PRINTER,
                                m_printer.IsPdf() ? platform::print::PdfPrinterName() : m_printer.printer);
        const QString port = m_printer.IsPdf() ? m_printer.outputFile : m_printer.printer;
        progress.SetDlgItemText(CPrintingDialog::IDC_PORT,
                                platform::ui::LoadString(kPrintingTo).replace(QStringLiteral("%s"), port));
        progress.show();
        // Lets the progress window paint itself now, since the render below occupies this thread.
        QCoreApplication::processEvents();
    }

    QPainter painter;
    if (!painter.begin(printer.get())) {
        progress.hide();
        AfxMessageBox(kJobNotStarted, platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    progress.SetDlgItemText(CPrintingDialog::IDC_PAGE, platform::ui::LoadString(kFirstPage));
    const platform::print::PageMetrics metrics = platform::print::MetricsOf(*printer);
    const Print3DPage page =
        ComputePrint3DPage(metrics, print.margins, print.resolution, viewWidth, viewHeight, print.printOrigin);
    QImage picture;
    // An empty page area is tested first, so no render is tried at a size of zero. Either failure
    // drops the job that the painter has already begun.
    if (page.IsEmpty() || m_view->RenderImage(page.picture.width(), page.picture.height(), picture) != platform::engine3d::kOk) {
        AbortJob(painter, *printer);
        m_view->ResizeViewport();
        return;
    }
    // The picture is scaled to the target rectangle, so its pixel size may be coarser than the
    // printer's.
    painter.drawImage(page.target, picture);
    if (!print.titleText.isEmpty()) {
        painter.setFont(TitleFontOn(print.titleFont, metrics.dpiY));
        const int color = print.titleColor;
        // The colour keeps red in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue
        // 0x33.
        painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        // The box starts at the title's corner but is as large as the whole sheet, so a long title
        // is not cut at the picture's edge.
        painter.drawText(QRect(page.corner, QSize(metrics.physicalWidth, metrics.physicalHeight)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, print.titleText);
    }
    // A click on Cancel is delivered here, just before the question below. The page is fully drawn
    // by then but not yet sent.
    QCoreApplication::processEvents();
    if (progress.IsAborted())
        AbortJob(painter, *printer);
    else
        painter.end();
    progress.hide();
    m_view->ResizeViewport();
}

void skViewFrame::MapPrintCommand()
{
    MapCommand(kPrintCommand, [this] { OnPrint(); });
    MapUpdate(kPrintCommand, [this](CCmdUI* ui) { ui->Enable(!m_playThread && !IsWalkThroughActive()); });
}
