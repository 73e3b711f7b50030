/*
 * Lays tiles out in rows, draws their bodies once into an off-screen picture and copies the
 * visible part of it to the screen. Layout gives the tile positions that measuring, rendering,
 * painting and hit testing share, and it is computed anew on each call. Render must run again
 * after tiles, their sizes or the row settings change, since Paint only copies the picture and
 * adds the selection frames. Scrolling changes the offsets alone.
 */
#include "Wizerd/Carvelle/ItemList.h"

#include "Wizerd/Carvelle/DibFile.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace carvelle {

namespace {

const QColor kTileFill(200, 200, 255);
const QColor kTileBorder(255, 200, 200);
const QColor kSelectedBorder(255, 0, 0);

// A pen of the given width drawn inside the rectangle's outline as the
// platform's inside-frame pens are.
void frameRect(QPainter &painter, const QRect &rect, const QColor &color, int width, const QBrush &brush)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(brush);
    const int inset = width / 2;
    // A pen is centred on the line it draws, so the outline moves in by half its width: a pen of 5
    // gives an inset of 2. An even width takes one pixel more off the right and bottom.
    painter.drawRect(rect.adjusted(inset, inset, -inset - (width % 2 ? 0 : 1), -inset - (width % 2 ? 0 : 1)));
}

} // namespace

void CListedItem::DrawBody(QPainter &painter, int left, int top)
{
    painter.save();
    const QRect tile(left, top, width, height);
    painter.setClipRect(tile);
    frameRect(painter, tile, state == 1 ? kSelectedBorder : kTileBorder, 5, kTileFill);
    painter.restore();
}

void CListedItem::DrawOverlay(QPainter &painter, int left, int top)
{
    if (state != 1)
        return;
    painter.save();
    // No brush is used, so the tile copied from the off-screen picture stays visible inside the
    // frame.
    frameRect(painter, QRect(left, top, width, height).adjusted(1, 1, -1, -1), kSelectedBorder, 3, Qt::NoBrush);
    painter.restore();
}

void CListedM3DItem::DrawBody(QPainter &painter, int left, int top)
{
    painter.save();
    painter.setClipRect(QRect(left, top, width, height));
    // The picture fills the tile's top down to half its width: a tile 100 wide gets columns 3 to
    // 96 and rows 3 to 49, and the captions start at 50. Without the file only the captions are
    // drawn.
    if (QFileInfo::exists(picturePath))
        DrawBitmapFile(QRect(QPoint(left + 3, top + 3), QPoint(left + width - 3, top + width / 2) - QPoint(1, 1)),
                       painter, picturePath);
    QFont font(QStringLiteral(u"ＭＳ ゴシック"));
    font.setPixelSize(captionFontHeight);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    // The key is the row, not a running count, so captions 0 and 2 leave row 1 blank.
    for (const auto &[line, text] : captions) {
        const int y = top + width / 2 + line * metrics.height();
        painter.drawText(QRect(left + 3, y, width - 6, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.restore();
}

CItemList::~CItemList() { Clear(); }

std::vector<QRect> CItemList::Layout() const
{
    std::vector<QRect> rects;
    rects.reserve(m_items.size());
    // A row length of 0 would keep the loop below from moving on.
    const int perRow = std::max(itemsPerRow, 1);
    int top = 0;
    for (std::size_t first = 0; first < m_items.size(); first += std::size_t(perRow)) {
        int left = 0;
        int rowHeight = 0;
        for (std::size_t i = first; i < std::min(m_items.size(), first + std::size_t(perRow)); ++i) {
            rects.emplace_back(left, top, m_items[i]->width, m_items[i]->height);
            left += m_items[i]->width + gapX;
            rowHeight = std::max(rowHeight, m_items[i]->height);
        }
        // The tallest tile sets the row's height: with tiles of 100 x 100, two in a row and gaps
        // of 4, the third stands at (0, 104).
        top += rowHeight + gapY;
    }
    return rects;
}

QRect CItemList::ItemRect(std::size_t index) const
{
    const auto rects = Layout();
    return index < rects.size() ? rects[index] : QRect();
}

QSize CItemList::Measure() const
{
    int width = 0;
    int height = 0;
    for (const QRect &rect : Layout()) {
        width = std::max(width, rect.x() + rect.width());
        height = std::max(height, rect.y() + rect.height());
    }
    return {width, height};
}

void CItemList::Render()
{
    // Dropping the old picture first makes Paint draw nothing for an empty list.
    m_offscreen = QImage();
    const QSize content = Measure();
    if (content.width() == 0 || content.height() == 0)
        return;
    m_offscreen = QImage(std::max(content.width(), listRect.width()), std::max(content.height(), listRect.height()),
                         QImage::Format_RGB32);
    if (m_offscreen.isNull())
        return;
    m_offscreen.fill(Qt::white);
    QPainter painter(&m_offscreen);
    const auto rects = Layout();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->DrawBody(painter, rects[i].x(), rects[i].y());
}

void CItemList::Paint(QPainter &painter) const
{
    if (m_offscreen.isNull())
        return;
    painter.save();
    painter.setClipRect(listRect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The offsets are 0 or negative, so an offsetY of -50 copies from row 50 of the picture.
    painter.drawImage(listRect.topLeft(), m_offscreen, QRect(-offsetX, -offsetY, listRect.width(), listRect.height()));
    const auto rects = Layout();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->DrawOverlay(painter, listRect.x() + offsetX + rects[i].x(), listRect.y() + offsetY + rects[i].y());
    painter.restore();
}

void CItemList::Select(int x, int y)
{
    // The old tile is reset before the search, so a point that hits no tile leaves nothing
    // selected.
    if (m_selected)
        m_selected->state = 0;
    m_selected = nullptr;
    const auto rects = Layout();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const QRect onScreen = rects[i].translated(listRect.x() + offsetX, listRect.y() + offsetY);
        if (onScreen.contains(x, y)) {
            m_selected = m_items[i].get();
            m_selected->state = 1;
            return;
        }
    }
}

void CItemList::ScrollTo(int x, int y)
{
    const QSize content = Measure();
    auto clamp = [](int offset, int contentSize, int listSize) {
        if (contentSize < listSize || offset > 0)
            return 0;
        // Content of 300 in a list of 100 may move from 0 to -200; a request for -250 would leave
        // a gap of 50 and becomes -200.
        return offset + contentSize < listSize ? listSize - contentSize : offset;
    };
    offsetX = clamp(x, content.width(), listRect.width());
    offsetY = clamp(y, content.height(), listRect.height());
}

void CItemList::Clear()
{
    // The pointer refers to a tile owned by m_items, so it is reset before the tiles are
    // destroyed.
    m_selected = nullptr;
    offsetX = 0;
    offsetY = 0;
    m_items.clear();
}

} // namespace carvelle
