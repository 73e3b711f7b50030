#include "palettes/skPaletteBase.h"

#include "palettes/PaletteHost.h"
#include "palettes/PictureFile.h"

#include "parts/customizer/CustomEvents.h"
#include "platform/gdi/PainterDC.h"
#include "platform/ui/Strings.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr unsigned kTitleFaceString = 37102;
} // namespace

CTitleWnd::CTitleWnd(QWidget* parent, int style, int height) : QLabel(parent), m_style(style)
{
    QFont font(platform::ui::LoadString(kTitleFaceString));
    font.setPixelSize(height);
    font.setWeight(QFont::Black);
    setFont(font);
}

void CTitleWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect().adjusted(4, 0, 0, 0);
    painter.setPen(Qt::darkGray);
    painter.drawText(area.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
}

skPaletteBase::skPaletteBase(IPaletteHost& host) : m_host(host) {}

skPaletteBase::~skPaletteBase() = default;

void skPaletteBase::InitPaletteBase(QWidget* parent, const QString& title)
{
    if (m_title)
        return;
    QWidget* owner = parent ? parent : this;
    m_title = new CTitleWnd(owner);
    m_title->setText(title);
    m_title->setGeometry(0, 0, 250, 40);
    m_title->setProperty("controlId", kTitleControlId);
    m_title->show();

    if (QWidget* picture = GetDlgItem(kTitlePictureControl)) {
        switch (m_host.GetEditionType()) {
        case 2:
            picture->raise();
            break;
        case 1:
            picture->hide();
            break;
        default: {
            const QImage image = LoadPictureFile(
                PicturePath(m_host.GetProgramFolder(), QStringLiteral("BITMAP/PaletteTitleBase.bmp")));
            auto* label = qobject_cast<QLabel*>(picture);
            if (label && !image.isNull()) {
                label->setPixmap(QPixmap::fromImage(image));
                label->show();
            } else {
                picture->hide();
            }
        }
        }
    }
    m_background = LoadResourceBitmap(kBackgroundBitmap);
    if (ICustomEventSink* sink = m_host.GetCustomizer()) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        record.Param7 = m_layerNumber;
        sink->RaiseEvent(record, kInitPaletteEvent);
    }
}

void skPaletteBase::RequestRepaint()
{
    update();
}

void skPaletteBase::TileStrip(platform::gdi::DeviceContext& dc, const QImage& strip, int clientHeight)
{
    if (strip.isNull())
        return;
    const int w = strip.width(), h = strip.height();
    for (int i = 0; i <= clientHeight / h; ++i)
        dc.StretchImage(platform::gdi::Rect{0, i * h, w, i * h + h}, strip, platform::gdi::Rect{0, 0, w, h});
}

void skPaletteBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    platform::gdi::PainterDC dc(painter);
    TileStrip(dc, m_background, height());
    CDialogBar::paintEvent(event);
}

bool skPaletteBase::event(QEvent* event)
{
    if (event->type() == QEvent::Type(QEvent::User + kRepaintMessage)) {
        RequestRepaint();
        return true;
    }
    return CDialogBar::event(event);
}
