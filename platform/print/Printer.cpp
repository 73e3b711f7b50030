/*
 * Turns stored printer settings into a QPrinter and reads the page measures from it. MakePrinter
 * chooses the system printer or PDF output and builds the page layout; MetricsOf passes that
 * layout and the printer's resolution to MetricsAt, whose pixel counts SizeMm converts back to
 * millimetres. PaperSizeMm runs this whole path, so it builds a printer on each call.
 */
#include "platform/print/Printer.h"

#include "platform/print/PaperSizes.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {

namespace {

constexpr double kMmPerInch = 25.4;

// What the PDF file printer offers, in the order the paper list shows them.
constexpr QPageSize::PageSizeId kPdfPapers[] = {QPageSize::A4,     QPageSize::A3,     QPageSize::A5,
                                                QPageSize::JisB4,  QPageSize::JisB5,  QPageSize::A2,
                                                QPageSize::Letter, QPageSize::Legal,  QPageSize::Tabloid};

} // namespace

// At 600 dpi a width of 4960 pixels gives 4960 / 600 * 25.4, about 209.97 mm. Both dpi fields must
// be nonzero, which MetricsAt ensures.
QSizeF PageMetrics::SizeMm() const
{
    return {physicalWidth / double(dpiX) * kMmPerInch, physicalHeight / double(dpiY) * kMmPerInch};
}

QString PdfPrinterName() { return QStringLiteral("PDF"); }

QStringList SystemPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString DefaultSystemPrinter() { return QPrinterInfo::defaultPrinterName(); }

std::vector<PaperChoice> PaperList(const PrinterSettings& settings)
{
    std::vector<PaperChoice> papers;
    const auto add = [&](const QPageSize& size) {
        const int code = CodeForPageSize(size);
        // Sizes without a Windows number are left out, since code 0 would read back as the custom
        // size.
        if (code > 0)
            papers.push_back({code, size.name()});
    };
    const QPrinterInfo info = settings.IsPdf() ? QPrinterInfo() : QPrinterInfo::printerInfo(settings.printer);
    // A named printer that is no longer found has a null info too and gets the PDF papers,
    // matching the fallback in MakePrinter.
    if (info.isNull()) {
        for (QPageSize::PageSizeId id : kPdfPapers)
            add(QPageSize(id));
    } else {
        for (const QPageSize& size : info.supportedPageSizes())
            add(size);
    }
    return papers;
}

std::unique_ptr<QPrinter> MakePrinter(const PrinterSettings& settings)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const bool system = !settings.IsPdf() && !QPrinterInfo::printerInfo(settings.printer).isNull();
    if (system) {
        printer->setPrinterName(settings.printer);
    } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(settings.outputFile);
    }
    const QPageSize size = PageSizeForCode(
        settings.paperCode, QSizeF(settings.customWidth / 10.0, settings.customLength / 10.0));
    // A custom size keeps its width and length as given; landscape would swap them.
    const bool portrait = settings.portrait != 0 || settings.paperCode == 0;
    QPageLayout layout(size, portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF());
    // The margins start at zero and are raised to the device's minimum, from which MetricsAt gets
    // the printable offset. The printer name must be set before this.
    if (system)
        layout.setMinimumMargins(printer->pageLayout().minimumMargins());
    printer->setPageLayout(layout);
    return printer;
}

PageMetrics MetricsOf(const QPrinter& printer)
{
    return MetricsAt(printer.pageLayout(), printer.resolution());
}

PageMetrics MetricsAt(const QPageLayout& layout, int resolution)
{
    const int dpi = std::max(1, resolution);
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    return {dpi,
            dpi,
            full.width(),
            full.height(),
            paint.left() - full.left(),
            paint.top() - full.top(),
            paint.width(),
            paint.height()};
}

QSizeF PaperSizeMm(const PrinterSettings& settings)
{
    return MetricsOf(*MakePrinter(settings)).SizeMm();
}

} // namespace platform::print
