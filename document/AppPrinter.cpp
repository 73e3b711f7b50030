#include "document/AppPrinter.h"

#include "document/DocumentHost.h"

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
    portrait = m_settings.paperCode == 0 || m_settings.portrait != 0 ? 1 : 0;
    const QSizeF size = PaperSizeMm(m_settings);
    width = size.width();
    height = size.height();
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0 || height <= 0.0) {
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    return m_settings.paperCode;
}

void AppPrinter::SetPrinterPaper(int portrait, int code, double width, double height)
{
    m_settings.paperCode = code;
    if (code != 0) {
        m_settings.portrait = portrait ? 1 : 0;
        return;
    }
    m_settings.portrait = 1;
    m_settings.customWidth = int(width * 10.0 + 0.45);
    m_settings.customLength = int(height * 10.0 + 0.45);
}

int AppPrinter::FillPaperSizeList(QComboBox* combo, int code) const
{
    if (!combo)
        return 0;
    combo->clear();
    const std::vector<PaperChoice> papers = PaperList(m_settings);
    int selected = 0;
    for (const PaperChoice& paper : papers) {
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
    static AppPrinter headless;
    return headless;
}
