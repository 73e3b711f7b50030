/*
 * Paints push buttons through plain drawing functions. A paint event packs the button's state into
 * an OwnerDrawItem and passes it to the Draw function of its kind. That function calls
 * drawOwnerButton with a callback; drawButtonFace draws the face into an image and returns the
 * content area, the callback fills that area, and the finished image is copied to the widget.
 */
#include "uikit/OwnerDrawButtons.h"

#include "core/AppColorTable.h"
#include "core/skColorArray.h"
#include "platform/gdi/Color.h"
#include "platform/ui/ResourceSource.h"

#include <QImage>
#include <QPainter>

namespace {

// The face of an owner-drawn button: filled, framed in black, raised or
// pressed. Returns the content area, shifted one pixel while pressed.
QRect drawButtonFace(QPainter& p, const QSize& size, bool pressed, const QPalette& palette)
{
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, palette.color(QPalette::Button));
    p.setPen(Qt::black);
    // One less than the size, because drawRect with a one-pixel pen covers one pixel more than the
    // width and height it is given.
    p.drawRect(0, 0, w - 1, h - 1);
    if (pressed) {
        p.setPen(palette.color(QPalette::Dark));
        p.drawLine(1, 1, w - 2, 1);
        p.drawLine(1, 1, 1, h - 2);
        // QRect includes both corner points. For a width of 24 this spans 5 to 19 and the raised
        // area 4 to 18: both 15 pixels, so the content moves without changing size.
        return QRect(QPoint(5, 5), QPoint(w - 5, h - 5));
    }
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(palette.color(QPalette::Dark));
    // The raised face has a shadow two pixels thick, drawn after the light lines so that it wins
    // where they meet.
    for (int i = 0; i < 2; ++i) {
        p.drawLine(w - 2 - i, 1, w - 2 - i, h - 2);
        p.drawLine(1, h - 2 - i, w - 2, h - 2 - i);
    }
    return QRect(QPoint(4, 4), QPoint(w - 6, h - 6));
}

// The picture of a texture or material entry: its file in the temporary
// folder when it was extracted from a document, else in the texture folder.
QImage entryPicture(const skColor& entry)
{
    const QString path = entry.GetFilePath();
    if (path.isEmpty())
        return {};
    // Material files begin with a bitmap file too.
    return QImage(path, "BMP");
}

void drawSwatch(QPainter& p, const QRect& swatch, std::int32_t colorIndex)
{
    p.setBrush(Qt::NoBrush);
    // Any negative index takes this branch, so the table is not consulted for it.
    if (colorIndex < 0) {
        p.fillRect(swatch, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        p.drawLine(swatch.topLeft(), swatch.bottomRight());
        p.drawLine(swatch.bottomLeft(), swatch.topRight());
        return;
    }
    const skColorArray* table = AppColorTable::Table();
    // Without a table there is no entry, and the swatch area keeps the plain button face.
    const skColor* entry = table ? table->GetEntryOrDefault(colorIndex) : nullptr;
    if (!entry)
        return;
    if (entry->m_kind == skColor::KindColor) {
        p.fillRect(swatch, platform::gdi::ToQColor(entry->GetRGB()));
        p.setPen(Qt::black);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        return;
    }
    const QImage picture = entryPicture(*entry);
    if (picture.isNull())
        return; // a missing or unreadable picture leaves the swatch empty
    // Cover the area inside the border, cutting the overhang evenly.
    const QRect inner = swatch.adjusted(1, 1, -1, -1);
    // A picture of 100 by 50 for an inner area of 20 by 20 is scaled to 40 by 20; the offset is
    // then (10, 0), and columns 10 to 29 are shown.
    const QImage scaled = picture.scaled(inner.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QPoint offset((scaled.width() - inner.width()) / 2, (scaled.height() - inner.height()) / 2);
    p.drawImage(inner.topLeft(), scaled, QRect(offset, inner.size()));
    // The frame comes after the picture and lies on the pixel that the inner area left free.
    p.setPen(Qt::black);
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

QImage resourceBitmap(unsigned id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Bitmap, id) : nullptr;
    // A missing source, an unknown number and unreadable data all give a null image, which the
    // caller tests for.
    return picture ? QImage::fromData(picture->bytes) : QImage();
}

void drawFolder(QPainter& p, const QRect& area, bool disabled, const QColor& face)
{
    // Both images are brought to one 32-bit format, so that their pixels can be compared and
    // copied as colours. A null image stays null, which the next test relies on.
    const QImage picture = resourceBitmap(IDB_FOLDER).convertToFormat(QImage::Format_RGB32);
    const QImage mask = resourceBitmap(IDB_FOLDER_MASK).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || mask.isNull())
        return;
    // On each axis a picture that fits is centred: 9 pixels in an area of 15 start 3 in. A larger
    // one starts at the area's edge.
    const QPoint origin(picture.width() > area.width() ? area.left() : area.left() + (area.width() - picture.width()) / 2,
                        picture.height() > area.height() ? area.top()
                                                         : area.top() + (area.height() - picture.height()) / 2);
    // Black in the mask marks the picture, white the background, which shows the face.
    QImage composed(picture.size(), QImage::Format_RGB32);
    const QRgb grey = qRgb(128, 128, 128);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixels beyond the mask's size count as background.
            const bool shape = x < mask.width() && y < mask.height() && qGray(mask.pixel(x, y)) < 128;
            // While disabled the whole shape becomes one flat grey and the picture's own colours
            // are dropped.
            composed.setPixel(x, y, !shape ? face.rgb() : disabled ? grey : picture.pixel(x, y));
        }
    }
    p.drawImage(origin, composed);
}

// Composes the face off-screen, lets `content` draw, and copies the whole item at once.
template <typename Content>
void drawOwnerButton(const OwnerDrawItem& item, Content content)
{
    // An empty rectangle would give a null image, on which no painter can draw.
    if (!item.painter || item.rect.isEmpty())
        return;
    QImage face(item.rect.size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the image is copied below.
        QPainter p(&face);
        const QRect area = drawButtonFace(p, item.rect.size(), item.selected, item.palette);
        content(p, area);
    }
    item.painter->drawImage(item.rect.topLeft(), face);
}

// The item only borrows the painter, so it must be used while the paint event's painter lives.
OwnerDrawItem itemOf(QPushButton& button, QPainter& painter)
{
    OwnerDrawItem item;
    item.painter = &painter;
    item.rect = button.rect();
    item.selected = button.isDown();
    item.focus = button.hasFocus();
    item.disabled = !button.isEnabled();
    item.palette = button.palette();
    return item;
}

} // namespace

void DrawColorSwatchButton(const OwnerDrawItem& item, std::int32_t colorIndex)
{
    drawOwnerButton(item, [&item, colorIndex](QPainter& p, const QRect& area) {
        if (item.focus) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(area.adjusted(0, 0, -1, -1));
        }
        // Two pixels inside the content area, so the dotted focus frame around it stays visible.
        drawSwatch(p, area.adjusted(2, 2, -2, -2), colorIndex);
    });
}

void DrawFolderButton(const OwnerDrawItem& item)
{
    drawOwnerButton(item, [&item](QPainter& p, const QRect& area) {
        drawFolder(p, area, item.disabled, item.palette.color(QPalette::Button));
    });
}

void ColorSwatchButton::SetColorIndex(std::int32_t index)
{
    m_colorIndex = index;
    // Schedules a repaint, even when the index is the one already shown.
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawColorSwatchButton(itemOf(*this, painter), m_colorIndex);
}

void FolderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFolderButton(itemOf(*this, painter));
}
