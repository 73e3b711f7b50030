/*
 * Keeps the application's printer settings and translates between them and the millimetre sizes
 * the document works with. The static functions do the work on whatever settings they are given,
 * and the member versions apply them to m_settings.
 */
#include "document/AppPrinter.h"

#include "document/DocumentHost.h"
#include "document/ReadSettings.h"
#include "platform/numeric/CheckedConvert.h"

#include <QComboBox>

#include <cmath>

using namespace platform::print;

namespace {

constexpr int kA4 = 9;

} // namespace

void AppPrinter::SetDefaultPrinterPaper()
{
    m_settings.printer = DefaultSystemPrinter();
    m_settings.paperCode = kA4;
    m_settings.portrait = 0;
}

int AppPrinter::GetPaperSize(double& width, double& height, int& portrait) const
{
    return PaperSizeOf(m_settings, width, height, portrait);
}

void AppPrinter::SetPrinterPaper(int portrait, int code, double width, double height)
{
    ChoosePaper(m_settings, portrait, code, width, height);
}

int AppPrinter::PaperSizeOf(const PrinterSettings& settings, double& width, double& height, int& portrait)
{
    // Paper code 0 is a custom size, reported upright whatever the stored orientation says.
    portrait = settings.paperCode == 0 || settings.portrait != 0 ? 1 : 0;
    const QSizeF size = PaperSizeMm(settings);
    width = size.width();
    height = size.height();
    // One bad side replaces both, so a fallback side is not mixed with a real one.
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0 || height <= 0.0) {
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    return settings.paperCode;
}

void AppPrinter::ChoosePaper(PrinterSettings& settings, int portrait, int code, double width, double height)
{
    // The code and orientation change before the sides are checked, so a refused custom size still
    // selects custom paper, with the earlier measurements.
    settings.paperCode = code;
    if (code != 0) {
        settings.portrait = portrait ? 1 : 0;
        return;
    }
    settings.portrait = 1;
    if (!ReadSettings::IsSheetSide(width) || !ReadSettings::IsSheetSide(height))
        return;
    // Within the longest side, the tenths are whole numbers an int holds.
    const auto tenths = [](double mm) { return platform::numeric::TruncatedOr(mm * 10.0 + 0.45, 0); };
    // Adding 0.45 before cutting absorbs small shortfalls: 209.96 mm gives 2099.6 + 0.45 =
    // 2100.05, so 2100 tenths, while 209.94 gives 2099.
    settings.customWidth = tenths(width);
    settings.customLength = tenths(height);
}

int AppPrinter::FillPaperSizeList(QComboBox* combo, int code) const
{
    if (!combo)
        return 0;
    combo->clear();
    const std::vector<PaperChoice> papers = PaperList(m_settings);
    int selected = 0;
    for (const PaperChoice& paper : papers) {
        // The count before adding is the index this paper is about to get.
        if (code >= 1 && paper.code == code && selected == 0)
            selected = combo->count();
        combo->addItem(paper.name, paper.code);
    }
    if (!papers.empty())
        combo->setCurrentIndex(selected);
    return int(papers.size());
}

QString AppPrinter::DeviceName() const
{
    return m_settings.IsPdf() ? PdfPrinterName() : m_settings.printer;
}

AppPrinter& IDocumentHost::GetPrinter()
{
    // Each call returns the same object, so settings changed through one reference show up in the
    // next.
    static AppPrinter headless;
    return headless;
}
