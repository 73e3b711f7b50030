/*
 * Runs the colour popup from placing its items to reporting one final result. The constructor lays
 * out the buttons and the grid and marks the item that matches the initial colour. Mouse moves and
 * arrow keys go through Highlight, which updates m_current and tells the owner; Accept or Cancel
 * then ends the popup. m_ended is set first in both, because hiding the window leads to hideEvent,
 * which would otherwise cancel. Items are plain numbers: cells from 0 up, and negative values for
 * the two buttons and for none.
 */
#include "uikit/ColorPopup.h"

#include "platform/gdi/Color.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Packs red into the low byte: Rgb(255, 104, 32) gives 0x2068FF. Each part must lie in 0 to 255,
// or it spills into its neighbour.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// One chooser shared by all popups, empty until SetMoreColors sets it. Accept takes an empty one
// to mean the system dialog.
CColorPopup::MoreColors& MoreColorsChooser()
{
    static CColorPopup::MoreColors chooser;
    return chooser;
}

std::optional<std::uint32_t> SystemColorDialog(std::uint32_t initial, QWidget* owner)
{
    const QColor chosen = QColorDialog::getColor(platform::gdi::ToQColor(initial), owner);
    // QColorDialog returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return std::nullopt;
    return platform::gdi::FromQColor(chosen);
}

constexpr int kLastCell = CColorPopup::kColorCount - 1;

} // namespace

// The tool-tip names stay in English, as the colour table has always had them.
const CColorPopup::NamedColor CColorPopup::kColors[kColorCount] = {
    {"Black", Rgb(0, 0, 0)},
    {"Brown", Rgb(165, 42, 0)},
    {"Dark Olive Green", Rgb(0, 64, 64)},
    {"Dark Green", Rgb(0, 85, 0)},
    {"Dark Teal", Rgb(0, 0, 94)},
    {"Dark blue", Rgb(0, 0, 139)},
    {"Indigo", Rgb(75, 0, 130)},
    {"Dark grey", Rgb(40, 40, 40)},
    {"Dark red", Rgb(139, 0, 0)},
    {"Orange", Rgb(255, 104, 32)},
    {"Dark yellow", Rgb(139, 139, 0)},
    {"Green", Rgb(0, 147, 0)},
    {"Teal", Rgb(56, 142, 142)},
    {"Blue", Rgb(0, 0, 255)},
    {"Blue-grey", Rgb(123, 123, 192)},
    {"Grey - 40", Rgb(102, 102, 102)},
    {"Red", Rgb(255, 0, 0)},
    {"Light orange", Rgb(255, 173, 91)},
    {"Lime", Rgb(50, 205, 50)},
    {"Sea green", Rgb(60, 179, 113)},
    {"Aqua", Rgb(127, 255, 212)},
    {"Light blue", Rgb(125, 158, 192)},
    {"Violet", Rgb(128, 0, 128)},
    {"Grey - 50", Rgb(127, 127, 127)},
    {"Pink", Rgb(255, 192, 203)},
    {"Gold", Rgb(255, 215, 0)},
    {"Yellow", Rgb(255, 255, 0)},
    {"Bright green", Rgb(0, 255, 0)},
    {"Turquoise", Rgb(64, 224, 208)},
    {"Skyblue", Rgb(192, 255, 255)},
    {"Plum", Rgb(72, 0, 72)},
    {"Light grey", Rgb(192, 192, 192)},
    {"Rose", Rgb(255, 228, 225)},
    {"Tan", Rgb(210, 180, 140)},
    {"Light yellow", Rgb(255, 255, 224)},
    {"Pale green ", Rgb(152, 251, 152)},
    {"Pale turquoise", Rgb(175, 238, 238)},
    {"Pale blue", Rgb(104, 131, 139)},
    {"Lavender", Rgb(230, 230, 250)},
    {"White", Rgb(255, 255, 255)},
};

CColorPopup::CColorPopup(std::uint32_t initial, QWidget* owner, Sink sink, const QString& automaticText,
                         const QString& moreText, QPoint at)
    : QWidget(owner, Qt::Popup), m_owner(owner), m_sink(std::move(sink)), m_automaticText(automaticText),
      m_moreText(moreText), m_initial(initial), m_current(initial)
{
    // close() then also deletes the popup, so its creator must not.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves would arrive only while a mouse button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    m_cell = std::max(18, 2 * m_margin + 7);
    // Must come before the search below, which tells from the rectangles whether a button exists.
    Layout(at);
    if (initial == kAutomatic && !m_automaticRect.isEmpty()) {
        m_chosen = kAutomaticItem;
    } else {
        // The first equal colour wins. A colour outside the table marks the more-colours button if
        // there is one, and otherwise m_chosen stays kNoItem. m_highlighted is not set here, so
        // accepting at once returns the initial colour.
        const auto* found = std::find_if(std::begin(kColors), std::end(kColors),
                                         [initial](const NamedColor& c) { return c.rgb == initial; });
        if (found != std::end(kColors))
            m_chosen = int(found - std::begin(kColors));
        else if (!m_moreRect.isEmpty())
            m_chosen = kMoreItem;
    }
}

void CColorPopup::SetMoreColors(MoreColors chooser)
{
    MoreColorsChooser() = std::move(chooser);
}

// Works from top to bottom, with height as the running position: automatic button, grid,
// more-colours button. Without texts the window is 2 * 2 + 8 * 18 = 148 wide and 2 * 2 + 5 * 18 =
// 94 high. A button that has no text keeps its empty rectangle, which the other methods take as
// absent.
void CColorPopup::Layout(QPoint at)
{
    const int m = m_margin;
    int width = 2 * m + kColumns * m_cell;
    int height = 2 * m + kRows * m_cell;
    if (!m_automaticText.isEmpty() || !m_moreText.isEmpty()) {
        const QFontMetrics metrics(font());
        const QRect a = metrics.boundingRect(m_automaticText);
        const QRect b = metrics.boundingRect(m_moreText);
        // Both buttons share the height of the taller text. For a text 15 pixels high, h is 15 + 8
        // + 2 = 25, each button is 27 high, and each adds 31 to the window.
        const int h = std::max(a.height(), b.height()) + 4 * m + 2;
        width = std::max(width, std::max(a.width(), b.width()) + 2 * m);
        if (!m_automaticText.isEmpty()) {
            m_automaticRect = QRect(QPoint(m, m), QPoint(width - m - 1, h + 2 * m - 1));
            height += h + 3 * m;
            m_gridTop = h + 2 * m;
        }
        if (!m_moreText.isEmpty()) {
            // Uses height before it grows, so the button begins where the window would have ended
            // without it.
            m_moreRect = QRect(QPoint(m, height), QPoint(width - m - 1, height + m + h - 1));
            height += h + 3 * m;
        }
    }
    QRect window(at, QSize(width, height));
    if (const QScreen* screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at)
                                                               : QGuiApplication::primaryScreen()) {
        // Pushes the window back onto the screen. With a right edge of 1919, a popup 148 wide
        // placed at x = 1900 moves to x = 1772.
        const QRect area = screen->availableGeometry();
        // The left and top edges win over the right and bottom ones.
        window.moveRight(std::min(window.right(), area.right()));
        window.moveBottom(std::min(window.bottom(), area.bottom()));
        window.moveLeft(std::max(window.left(), area.left()));
        window.moveTop(std::max(window.top(), area.top()));
    }
    setGeometry(window);
}

QRect CColorPopup::ItemRect(int item) const
{
    if (item == kAutomaticItem)
        return m_automaticRect;
    if (item == kMoreItem)
        return m_moreRect;
    if (item < 0 || item >= kColorCount)
        return {};
    // Cells run row by row: cell 10 is column 2 of row 1, so its x is 2 + 2 * 18 = 38. ItemAt does
    // the reverse and must change together with this.
    return QRect(m_margin + item % kColumns * m_cell, m_margin + m_gridTop + item / kColumns * m_cell, m_cell,
                 m_cell);
}

int CColorPopup::ItemAt(QPoint point) const
{
    if (m_moreRect.contains(point))
        return kMoreItem;
    if (m_automaticRect.contains(point))
        return kAutomaticItem;
    const int x = point.x() - m_margin;
    const int y = point.y() - m_margin - m_gridTop;
    // Negative offsets must go before the division, which rounds towards zero and would turn -5
    // into cell 0. An x beyond the last column would otherwise count as a cell of the next row.
    // Below the grid, the check against kColorCount does the job.
    if (x < 0 || y < 0 || x >= kColumns * m_cell)
        return kNoItem;
    const int cell = y / m_cell * kColumns + x / m_cell;
    return cell < kColorCount ? cell : kNoItem;
}

// Moves in a ring: automatic button, cells 0 to 39, more-colours button, and round again, skipping
// buttons that do not exist. Up and Down step by a row of 8, so Up from 13 gives 5, and Up from 5
// leaves the grid for the automatic button. With neither button, Up from 5 gives 39. The column is
// not remembered on leaving the grid.
int CColorPopup::KeyMove(int from, int key, bool hasAutomatic, bool hasMore)
{
    // The first of the buttons that exist, else the cell.
    const auto automaticOr = [hasAutomatic](int cell) { return hasAutomatic ? kAutomaticItem : cell; };
    const auto moreOr = [hasMore](int cell) { return hasMore ? kMoreItem : cell; };
    // Keeps the negative item numbers out of the arithmetic: -3 + 8 would pass the range check of
    // Down as cell 5.
    const bool cell = from >= 0 && from < kColorCount;
    switch (key) {
    case Qt::Key_Left:
        if (cell && from > 0)
            return from - 1;
        if (from == kAutomaticItem)
            return moreOr(kLastCell);
        if (from == kMoreItem)
            return kLastCell;
        // Reached from cell 0 or with nothing highlighted yet.
        return hasAutomatic ? kAutomaticItem : moreOr(kLastCell);
    case Qt::Key_Right:
        if (cell && from < kLastCell)
            return from + 1;
        if (from == kAutomaticItem)
            return 0;
        if (from == kMoreItem)
            return automaticOr(0);
        // Reached from the last cell or with nothing highlighted. With neither button the result
        // is cell 0.
        return hasMore ? kMoreItem : automaticOr(0);
    case Qt::Key_Up:
        if (cell && from >= kColumns)
            return from - kColumns;
        if (from == kAutomaticItem)
            return moreOr(kLastCell);
        if (from == kMoreItem)
            return kLastCell;
        return hasAutomatic ? kAutomaticItem : moreOr(kLastCell);
    case Qt::Key_Down:
        if (cell && from + kColumns < kColorCount)
            return from + kColumns;
        if (from == kAutomaticItem)
            return 0;
        if (from == kMoreItem)
            return automaticOr(0);
        return hasMore ? kMoreItem : automaticOr(0);
    default:
        return kNoItem;
    }
}

void CColorPopup::Highlight(int item)
{
    // Mouse moves within one item report its colour just once.
    if (item == m_highlighted)
        return;
    m_highlighted = item;
    // The more-colours button has no colour of its own, so m_current stays as it was until Accept
    // asks the chooser.
    if (item == kAutomaticItem)
        m_current = kAutomatic;
    else if (item >= 0)
        m_current = kColors[item].rgb;
    update();
    // For the more-colours button the owner hears the initial colour, so a preview goes back to
    // it.
    if (m_sink.highlighted)
        m_sink.highlighted(item == kMoreItem ? m_initial : m_current);
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int item = ItemAt(event->position().toPoint());
    // Over the margins the last highlight stays, so there is still an item to accept.
    if (item != kNoItem)
        Highlight(item);
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    // A release anywhere inside accepts the last highlighted item, even when the pointer is on a
    // margin.
    if (rect().contains(event->position().toPoint()))
        Accept();
    else
        Cancel();
}

void CColorPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Accept();
        return;
    case Qt::Key_Escape:
        Cancel();
        return;
    default:
        break;
    }
    // An empty rectangle means that the button is absent. The move starts from the highlighted
    // item, not from the chosen one.
    const int item = KeyMove(m_highlighted, event->key(), !m_automaticRect.isEmpty(), !m_moreRect.isEmpty());
    if (item == kNoItem)
        QWidget::keyPressEvent(event);
    else
        Highlight(item);
}

bool CColorPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int item = ItemAt(help->pos());
        // Only the cells have names; the buttons and kNoItem are negative and hide the tip.
        if (item >= 0)
            QToolTip::showText(help->globalPos(), QString::fromLatin1(kColors[item].name), this, ItemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CColorPopup::hideEvent(QHideEvent* event)
{
    // A click outside closes the popup before it sees the release.
    if (!m_ended)
        Cancel();
    QWidget::hideEvent(event);
}

void CColorPopup::Accept()
{
    if (m_ended)
        return;
    // Set before hide() and close(), whose hideEvent would otherwise report a cancel as well.
    m_ended = true;
    if (m_highlighted == kMoreItem) {
        // The popup leaves the screen before the dialog starts its own event loop.
        hide();
        const MoreColors& chooser = MoreColorsChooser();
        const std::optional<std::uint32_t> chosen =
            chooser ? chooser(m_initial, m_owner) : SystemColorDialog(m_initial, m_owner ? m_owner->window() : nullptr);
        // Cancelling the dialog gives the initial colour, and the popup still ends through the
        // accepted callback.
        m_current = chosen.value_or(m_initial);
    }
    // Copied first because close() sets off the deletion of the popup; nothing after it here reads
    // a member.
    const Sink sink = m_sink;
    const std::uint32_t colour = m_current;
    close();
    if (sink.accepted)
        sink.accepted(colour);
}

// Reports the initial colour, whatever was highlighted since. It is also reached from hideEvent
// when the popup is closed from outside.
void CColorPopup::Cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_current = m_initial;
    const Sink sink = m_sink;
    close();
    if (sink.cancelled)
        sink.cancelled(m_initial);
}

// A raised frame marks the highlight and a sunken one the chosen item. The highlight wins when
// both are the same item.
void CColorPopup::DrawItemFrame(QPainter& painter, int item, const QRect& rect) const
{
    if (item == m_highlighted)
        qDrawShadePanel(&painter, rect, palette(), false, 1);
    else if (item == m_chosen)
        qDrawShadePanel(&painter, rect, palette(), true, 1);
}

void CColorPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    for (int cell = 0; cell < kColorCount; ++cell) {
        const QRect box = ItemRect(cell);
        const bool chosenOnly = cell == m_chosen && cell != m_highlighted;
        painter.fillRect(box, chosenOnly ? colours.light() : colours.button());
        DrawItemFrame(painter, cell, box);
        // A cell of 18 pixels loses 3 on each side, leaving a swatch of 12.
        const QRect swatch = box.adjusted(m_margin + 1, m_margin + 1, -m_margin - 1, -m_margin - 1);
        painter.setPen(colours.dark().color());
        painter.setBrush(platform::gdi::ToQColor(kColors[cell].rgb));
        // A one-pixel pen draws an outline one pixel larger than the rectangle, hence the -1.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    const auto drawButton = [&](int item, const QRect& button, const QString& text) {
        if (button.isEmpty())
            return;
        QRect face = button;
        if (item == kMoreItem) {
            // A groove of a dark and a light line sets the button off from the grid. The face then
            // starts 4 pixels lower, so its frame and text stay clear of the lines.
            const int left = button.left() + 2 * m_margin;
            const int right = left + button.width() - 4 * m_margin;
            painter.setPen(colours.dark().color());
            painter.drawLine(left, button.top(), right, button.top());
            painter.setPen(colours.light().color());
            painter.drawLine(left, button.top() + 1, right, button.top() + 1);
            face.setTop(button.top() + 2 * m_margin);
        }
        const bool chosenOnly = item == m_chosen && item != m_highlighted;
        painter.fillRect(face.adjusted(1, 1, -1, -1), chosenOnly ? colours.light() : colours.button());
        painter.setPen(colours.dark().color());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face.adjusted(2 * m_margin, 2 * m_margin, -2 * m_margin - 1, -2 * m_margin - 1));
        DrawItemFrame(painter, item, face);
        painter.setPen(colours.buttonText().color());
        painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    drawButton(kAutomaticItem, m_automaticRect, m_automaticText);
    drawButton(kMoreItem, m_moreRect, m_moreText);
    // Drawn last, so that the border lies over the items.
    qDrawShadePanel(&painter, rect(), colours, false, 1);
}
