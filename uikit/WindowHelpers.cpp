/*
 * Holds helpers for windows, menus, pictures and number arrays that mostly stand alone. Placing a
 * window runs through three steps: PlaceWindowNear computes the wished rectangle,
 * ClampRectToWorkArea finds the screen's free area, and ClampRectToArea does the arithmetic. The
 * two picture measures share one conversion and differ in axis. QuickSortUInt checks the range,
 * and sortRange trusts it. The one object kept between calls is the plain style.
 */
#include "uikit/WindowHelpers.h"

#include "platform/classlib/Exceptions.h"
#include "platform/ui/Strings.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned IDS_LIST_FONT_FACE = 37102;   // "ＭＳ Ｐゴシック"
constexpr unsigned IDS_LIST_MEASURE_TEXT = 38013; // "あq"
constexpr double kHimetricPerInch = 2540.0;
constexpr double kDefaultDpi = 96.0;

// Pixels of a picture's stored size on a device of the given resolution; the
// stored size is in hundredths of a millimetre as the picture's resolution gives it.
int picturePixels(int pixels, int dotsPerMeter, double deviceDpi)
{
    // At 11811 dots per metre, 300 pixels are about 2540 units, one inch, and so 96 pixels on a 96
    // dpi device. Without a stored resolution the picture counts as 96 dpi and keeps its pixel
    // count there.
    const double himetric = dotsPerMeter > 0 ? pixels * 100000.0 / dotsPerMeter
                                             : pixels * kHimetricPerInch / kDefaultDpi;
    return int(std::lround(himetric * deviceDpi / kHimetricPerInch));
}

double deviceDpi(const QWidget* window, bool horizontal)
{
    // Without a window the primary screen answers, and without a screen 96 dpi is assumed.
    if (window)
        return horizontal ? window->logicalDpiX() : window->logicalDpiY();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kDefaultDpi;
    return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

void sortRange(std::vector<std::uint32_t>& a, bool descending, int first, int last)
{
    // Hoare partition; the left part recursively, the right part in this call.
    while (first < last) {
        // A copy, because the swaps below may move the pivot element.
        const std::uint32_t pivot = a[std::size_t((first + last) / 2)];
        int i = first;
        int j = last;
        // Values equal to the pivot stop both inner scans, which is why these need no index
        // checks.
        while (i <= j) {
            if (descending) {
                while (a[std::size_t(i)] > pivot) ++i;
                while (a[std::size_t(j)] < pivot) --j;
            } else {
                while (a[std::size_t(i)] < pivot) ++i;
                while (a[std::size_t(j)] > pivot) --j;
            }
            // Both indexes step on even when they meet on one element; otherwise the loop would
            // not end.
            if (i <= j) {
                std::swap(a[std::size_t(i)], a[std::size_t(j)]);
                ++i;
                --j;
            }
        }
        if (first < j)
            sortRange(a, descending, first, j);
        first = i;
    }
}

} // namespace

int OwnerDrawItemHeight()
{
    QFont font(platform::ui::LoadString(IDS_LIST_FONT_FACE));
    font.setPixelSize(9);
    const int cy = QFontMetrics(font).size(Qt::TextSingleLine, platform::ui::LoadString(IDS_LIST_MEASURE_TEXT)).height();
    // One and a half times the text height plus 1.5, rounded down: a height of 12 gives 156 / 8 =
    // 19.
    return (cy * 12 + 12) / 8;
}

void PlaceWindowNear(const QPoint& point, QWidget* window)
{
    if (!window)
        return;
    // The size includes the window frame, so title bar and borders are kept inside the area too.
    const QSize size = window->frameGeometry().size();
    // For the point (500, 300) and a width of 200, the top left becomes (400, 250).
    QRect rect(QPoint(point.x() - size.width() / 2, point.y() - 50), size);
    ClampRectToWorkArea(rect);
    window->move(rect.topLeft());
}

void ClampRectToWorkArea(QRect& rect)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the empty area sends the rectangle to (0, 0).
    ClampRectToArea(rect, screen ? screen->availableGeometry() : QRect());
}

void ClampRectToArea(QRect& rect, const QRect& workArea)
{
    int x = std::max(rect.x(), 0);
    int y = std::max(rect.y(), 0);
    // right() is the last pixel inside, hence the 1: with an area ending at 1919, a width of 400
    // at x = 1700 reaches 2099 and moves to 1520.
    if (x + rect.width() - 1 > workArea.right())
        x = workArea.right() - rect.width() + 1;
    if (y + rect.height() - 1 > workArea.bottom())
        y = workArea.bottom() - rect.height() + 1;
    rect.moveTo(std::max(x, workArea.left()), std::max(y, workArea.top()));
}

void DisableWindowTheme(QWidget* window)
{
    // One plain style for the process, made on first use.
    static QStyle* const plain = QStyleFactory::create(QStringLiteral("Windows"));
    // setStyle does not take ownership, so many windows can share the one style, which must stay
    // alive as long as they do.
    if (window && plain)
        window->setStyle(plain);
}

void RemoveDuplicateMenuSeparators(QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    bool belowIsSeparator = true; // past the last item counts as a separator
    // Runs from the bottom up over a copy of the list, so removals do not shift the indexes still
    // to come. The items A, -, -, B, - end as A, -, B.
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        QAction* action = actions[i];
        if (action->isSeparator()) {
            if (belowIsSeparator && i > 0) {
                menu->removeAction(action);
                continue; // the separator below stays the item below
            }
            belowIsSeparator = true;
            continue;
        }
        if (action->menu())
            RemoveDuplicateMenuSeparators(action->menu());
        belowIsSeparator = false;
    }
}

int GetPictureWidthPixels(const QWidget* window, const QImage& picture)
{
    return picturePixels(picture.width(), picture.dotsPerMeterX(), deviceDpi(window, true));
}

int GetPictureHeightPixels(const QWidget* window, const QImage& picture)
{
    return picturePixels(picture.height(), picture.dotsPerMeterY(), deviceDpi(window, false));
}

void StretchCopy(const QImage* source, int sourceHeight, int sourceWidth, QPainter& target, int x, int y, int w,
                 int h)
{
    if (!source)
        return;
    // The parameters give the source's height before its width, while QRect wants the width first.
    target.drawImage(QRect(x, y, w, h), *source, QRect(0, 0, sourceWidth, sourceHeight));
}

void QuickSortUInt(std::vector<std::uint32_t>& values, bool descending, int first, int last)
{
    const int size = int(values.size());
    // An empty range is accepted before the bounds are tested, so 0 to -1 on an empty array does
    // nothing.
    if (first > last)
        return;
    if (first < 0 || last >= size)
        throw CInvalidArgException();
    sortRange(values, descending, first, last);
}
