/*
 * Gives the palettes their common look: a title label, a title picture that depends on the
 * edition, and a background strip tiled down the palette. InitPaletteBase builds these once and
 * then reports the palette to the customizer, if there is one; painting relies on the strip it
 * loaded and draws no background before that. Other code can ask for a repaint by sending the
 * event number that event() recognises.
 */
#include "palettes/skPaletteBase.h"

#include "palettes/PaletteHost.h"
#include "uikit/bars/PictureFile.h"

#include "core/plugin/CustomEvents.h"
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
    if (m_style == 1) {
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        return;
    }
    // The text's top sits half a font height above the middle; the shadows are drawn first.
    const int top = height() / 2 - font().pixelSize() / 2;
    struct Layer
    {
        QPoint offset;
        QColor colour;
    };
    const Layer raised[] = {{{2, 2}, Qt::black}, {{1, 1}, QColor(80, 80, 80)}, {{0, 0}, Qt::white}};
    const Layer flat[] = {{{2, 0}, QColor(230, 230, 230)}, {{1, 0}, QColor(200, 200, 200)}, {{0, 0}, Qt::black}};
    // Style 2 starts at the left edge, the other shadowed style 10 pixels in.
    const QPoint origin(m_style == 2 ? 0 : 10, top);
    // Both arrays need the same number of layers: with different lengths the conditional would
    // yield a pointer, which a range-based for cannot walk.
    for (const Layer& layer : m_style == 2 ? flat : raised) {
        painter.setPen(layer.colour);
        painter.drawText(QRect(origin + layer.offset, size()), Qt::AlignLeft | Qt::AlignTop, text());
    }
}

skPaletteBase::skPaletteBase(IPaletteHost& host) : m_host(host) {}

skPaletteBase::~skPaletteBase() = default;

void skPaletteBase::InitPaletteBase(QWidget* parent, const QString& title)
{
    // The title doubles as the mark that set-up has run, so a second call adds no second label and
    // raises no second event.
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
        // winId() makes Qt create the native window if there is none yet. The event comes last,
        // when title and background are already in place for the receiver.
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
    // The <= adds one more strip to cover the remainder: a height of 250 with a strip of 100 draws
    // at 0, 100 and 200. What reaches past the bottom is clipped.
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
    // Returning true marks the event as handled, so the base class does not see it.
    if (event->type() == QEvent::Type(QEvent::User + kRepaintMessage)) {
        RequestRepaint();
        return true;
    }
    return CDialogBar::event(event);
}
