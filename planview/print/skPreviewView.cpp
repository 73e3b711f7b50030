#include "planview/print/skPreviewView.h"

#include "platform/ui/Dialog.h"

#include <QPainter>
#include <QPrinter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 12;
constexpr int kShadow = 4;
// The page is painted at this many times the screen's resolution and each block of pixels shown
// by its darkest: a line one printer dot wide stays one black pixel wide, and the dots of a
// dotted pen run together as they do on paper, where they are a printer dot each.
constexpr int kOversample = 4;

QImage Darkest(const QImage& fine, int factor)
{
    QImage shown(fine.width() / factor, fine.height() / factor, QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            int r = 255, g = 255, b = 255;
            for (int dy = 0; dy < factor; ++dy) {
                const auto* in = reinterpret_cast<const QRgb*>(fine.constScanLine(y * factor + dy)) + x * factor;
                for (int dx = 0; dx < factor; ++dx) {
                    r = std::min(r, qRed(in[dx]));
                    g = std::min(g, qGreen(in[dx]));
                    b = std::min(b, qBlue(in[dx]));
                }
            }
            out[x] = qRgb(r, g, b);
        }
    }
    return shown;
}

// The page on its grey background, as large as the area lets it be, painted afresh for the size
// it is shown at.
class PreviewPage : public QWidget
{
public:
    PreviewPage(const QPageLayout& layout, skPreviewView::PagePainter painter, QWidget* parent)
        : QWidget(parent), m_layout(layout), m_painter(std::move(painter))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QSizeF inches = m_layout.fullRect(QPageLayout::Inch).size();
        if (inches.isEmpty())
            return;
        const QSizeF room(std::max(1, width() - 2 * kMargin), std::max(1, height() - 2 * kMargin));
        const int dpi = std::max(1, int(std::floor(std::min(room.width() / inches.width(), room.height() / inches.height()))));
        if (m_page.isNull() || dpi != m_dpi) {
            const int fineDpi = dpi * kOversample;
            const platform::print::PageMetrics metrics = platform::print::MetricsAt(m_layout, fineDpi);
            QImage fine(metrics.physicalWidth, metrics.physicalHeight, QImage::Format_RGB32);
            fine.setDotsPerMeterX(int(std::lround(fineDpi / 0.0254)));
            fine.setDotsPerMeterY(int(std::lround(fineDpi / 0.0254)));
            fine.fill(Qt::white);
            if (m_painter)
                m_painter(fine, metrics);
            m_page = Darkest(fine, kOversample);
            m_dpi = dpi;
        }
        const QPoint at((width() - m_page.width()) / 2, (height() - m_page.height()) / 2);
        painter.fillRect(QRect(at + QPoint(kShadow, kShadow), m_page.size()), palette().color(QPalette::Shadow));
        painter.drawImage(at, m_page);
    }

private:
    QPageLayout m_layout;
    skPreviewView::PagePainter m_painter;
    QImage m_page;
    int m_dpi = 0;
};

} // namespace

skPreviewView::skPreviewView(const platform::print::PrinterSettings& settings, PagePainter painter,
                             Finished finished, QWidget* parent)
    : QWidget(parent), m_printer(platform::print::MakePrinter(settings)), m_finished(std::move(finished))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = std::make_unique<CDialog>(kBarTemplate, this);
    if (m_bar->Create(this)) {
        m_bar->MapCommand(kPrintCommand, [this] { OnPrint(); });
        m_bar->MapCommand(kCloseCommand, [this] { OnClose(); });
        layout->addWidget(m_bar.get());
    }
    m_page = new PreviewPage(m_printer->pageLayout(), std::move(painter), this);
    layout->addWidget(m_page, 1);
    // Esc leaves the preview as 閉じる does, wherever the window's keys are.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { OnClose(); }, Qt::WindowShortcut);
}

skPreviewView::~skPreviewView() = default;

// The owner may delete the view while it is told: the call runs on a copy.
void skPreviewView::OnPrint()
{
    if (const Finished finished = m_finished)
        finished(true);
}

void skPreviewView::OnClose()
{
    if (const Finished finished = m_finished)
        finished(false);
}
