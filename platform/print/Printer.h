// The printer the program prints on: a system printer by name or the PDF file printer, which
// is always there. The settings carry the paper as a paper code with its orientation and a
// custom size in tenths of a millimetre; a QPrinter is made from them for each job or preview.
#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPrinter;

namespace platform::print {

struct PrinterSettings
{
    QString printer;        // a system printer's name; empty: the PDF file printer
    int paperCode = 9;      // 0: the custom size
    int portrait = 0;       // 1 portrait, 0 landscape
    int customWidth = 2970; // tenths of a millimetre
    int customLength = 2100;
    QString outputFile;     // where the PDF file printer writes

    bool IsPdf() const { return printer.isEmpty(); }
    bool operator==(const PrinterSettings&) const = default;
};

// The device measures of a printer's page: pixels per inch, the physical page in pixels and
// the offset of the printable area from the page's corner.
struct PageMetrics
{
    int dpiX = 1;
    int dpiY = 1;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // The printable area in pixels.
    int printableWidth = 0;
    int printableHeight = 0;

    // The physical page in millimetres.
    QSizeF SizeMm() const;
};

struct PaperChoice
{
    int code = 0;
    QString name;
};

// The name under which the PDF file printer is listed.
QString PdfPrinterName();
// The system printers (the PDF file printer is not among them) and the default one (empty
// when there is none).
QStringList SystemPrinters();
QString DefaultSystemPrinter();
// The papers a printer offers, each with its code; the PDF file printer offers the usual ones.
std::vector<PaperChoice> PaperList(const PrinterSettings& settings);
// A high-resolution printer with the paper and orientation set; the PDF file printer writes
// the output file. A system printer that is gone falls back to the PDF file printer.
std::unique_ptr<QPrinter> MakePrinter(const PrinterSettings& settings);
PageMetrics MetricsOf(const QPrinter& printer);
// The metrics of a page of that layout at a resolution (dots per inch).
PageMetrics MetricsAt(const QPageLayout& layout, int dpi);
// The physical page of the settings in millimetres, as the printer answers it.
QSizeF PaperSizeMm(const PrinterSettings& settings);

} // namespace platform::print
