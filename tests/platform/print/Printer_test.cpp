// Paper codes against page sizes, the PDF file printer's pages and the centred page mapping.
#include "platform/gdi/RecordingDC.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PrintPage.h"
#include "platform/print/Printer.h"

#include <QPrinter>

#include <gtest/gtest.h>

using namespace platform::print;

// Goes from code to page size and back. The given size of 123.4 by 67.8 mm counts just for codes
// that stand for no known paper, and such a size gives code 0 on the way back, so 30000 does not
// return as itself.
TEST(PaperSizes, CodesStandForTheirPageSizesAndUnknownCodesAreCustom)
{
    const struct
    {
        int code;
        QPageSize::PageSizeId id;
        double widthMm, heightMm;
    } cases[] = {
        {9, QPageSize::A4, 210, 297},
        {8, QPageSize::A3, 297, 420},
        {12, QPageSize::JisB4, 257, 364},
        {13, QPageSize::JisB5, 182, 257},
        {0, QPageSize::Custom, 123.4, 67.8},
        {30000, QPageSize::Custom, 123.4, 67.8},
    };
    for (const auto& c : cases) {
        const QPageSize size = PageSizeForCode(c.code, QSizeF(123.4, 67.8));
        // Half a millimetre of room, as page sizes may be held in whole points of about 0.35 mm.
        EXPECT_EQ(size.id(), c.id) << c.code;
        EXPECT_NEAR(size.size(QPageSize::Millimeter).width(), c.widthMm, 0.5) << c.code;
        EXPECT_NEAR(size.size(QPageSize::Millimeter).height(), c.heightMm, 0.5) << c.code;
        EXPECT_EQ(CodeForPageSize(size), c.id == QPageSize::Custom ? 0 : c.code) << c.code;
    }
}

TEST(Printer, ThePdfPrinterTakesThePaperOrientationAndCustomSize)
{
    const struct
    {
        // The custom width and length are in tenths of a millimetre: 1234 is 123.4 mm. They stay 0
        // where the code names a paper.
        int code, portrait, width, length;
        double widthMm, heightMm;
    } cases[] = {
        {9, 0, 0, 0, 297, 210},
        {9, 1, 0, 0, 210, 297},
        {8, 0, 0, 0, 420, 297},
        {0, 0, 1234, 678, 123.4, 67.8}, // a custom size is taken as given, whatever the orientation
    };
    for (const auto& c : cases) {
        PrinterSettings settings;
        settings.paperCode = c.code;
        settings.portrait = c.portrait;
        settings.customWidth = c.width;
        settings.customLength = c.length;
        const auto printer = MakePrinter(settings);
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        const PageMetrics metrics = MetricsOf(*printer);
        // The PDF page has no unprintable edge, so its offsets are 0.
        EXPECT_EQ(metrics.offsetX, 0);
        EXPECT_EQ(metrics.offsetY, 0);
        // Within the rounding of the PDF's whole points.
        EXPECT_NEAR(metrics.SizeMm().width(), c.widthMm, 0.4) << c.code;
        EXPECT_NEAR(metrics.SizeMm().height(), c.heightMm, 0.4) << c.code;
    }
}

// A stored printer name can outlive the printer. Making a printer and listing its papers must both
// still work then, so a caller gets a usable result from old settings.
TEST(Printer, AGoneSystemPrinterFallsBackToThePdfPrinter)
{
    PrinterSettings settings;
    settings.printer = QStringLiteral("no such printer");
    EXPECT_EQ(MakePrinter(settings)->outputFormat(), QPrinter::PdfFormat);
    EXPECT_FALSE(PaperList(settings).empty());
}

TEST(PrintPage, LogicalOriginIsThePhysicalPageCentreWithYUp)
{
    platform::gdi::RecordingDC dc;
    // 7016 by 4961 dots is A4 lying on its side at 600 dots per inch; the printable area starts 50
    // dots in and 40 down.
    const PageMetrics metrics{600, 600, 7016, 4961, 50, 40};
    PrepareCentredPage(dc, metrics);
    // Device points count from the printable area, so the offset comes off the page's centre: 7016
    // / 2 - 50 = 3458 and, with the half dot dropped, 4961 / 2 - 40 = 2440.
    EXPECT_EQ(dc.LPtoDP({0, 0}), (platform::gdi::Point{3508 - 50, 2480 - 40}));
    // Going up by 100 lowers the device y, from 2440 to 2340.
    EXPECT_EQ(dc.LPtoDP({100, 100}), (platform::gdi::Point{3508 - 50 + 100, 2480 - 40 - 100}));
}
