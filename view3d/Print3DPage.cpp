/*
 * Works out in printer pixels where the view's picture goes on the page and how large to render
 * it. The margins give the area, the view's aspect the printed size, and the resolution's limit
 * the whole factor between picture and print.
 */
#include "view3d/Print3DPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int Print3DPictureLimit(int resolution)
{
    return resolution == 0 ? 768 : resolution == 1 ? 2048 : 4096;
}

Print3DPage ComputePrint3DPage(const platform::print::PageMetrics& page, const std::array<double, 4>& margins,
                               int resolution, int viewWidth, int viewHeight, int position)
{
    const int pw = page.physicalWidth, ph = page.physicalHeight;
    const auto pixels = [](double mm, int dpi) { return int(mm * dpi / 25.4); };
    // Margins narrower than the unprintable border widen to it.
    const int left = std::max(pixels(margins[0], page.dpiX), page.offsetX);
    const int top = std::max(pixels(margins[1], page.dpiY), page.offsetY);
    const int right = std::max(pixels(margins[2], page.dpiX), pw - page.printableWidth - page.offsetX);
    const int bottom = std::max(pixels(margins[3], page.dpiY), ph - page.printableHeight - page.offsetY);
    Print3DPage result;
    result.corner = {left - page.offsetX, top - page.offsetY};
    const int aw = pw - right - left, ah = ph - bottom - top;
    // The empty result still carries the corner.
    if (aw < 1 || ah < 1)
        return result;

    // 64 bits keep the products below from overflowing.
    const std::int64_t w = std::max(1, viewWidth), h = std::max(1, viewHeight);
    const double areaAspect = double(aw) / ah, viewAspect = double(w) / double(h);
    int printedWidth = aw, printedHeight = ah;
    if (areaAspect < viewAspect)
        printedHeight = int(aw * h / w);
    else
        printedWidth = int(w * ah / h);
    const int limit = Print3DPictureLimit(resolution);
    // A print of 4800 x 3000 at limit 2048 needs 4800 / 2048 = 2.34, rounded up to 3, and a
    // picture of 1600 x 1000.
    const int k = std::max(1, int(std::ceil(std::max(double(printedWidth) / limit, double(printedHeight) / limit))));
    result.factor = k;
    result.picture = {printedWidth / k, printedHeight / k};
    // A very thin print can shrink to 0 pixels here.
    if (result.picture.isEmpty())
        return result;
    const int dw = result.picture.width() * k, dh = result.picture.height() * k;
    QPoint at = result.corner;
    // Centres only along the axis where the fitted picture leaves room.
    if (position == 0)
        at += viewAspect > areaAspect ? QPoint(0, (ah - dh) / 2) : QPoint((aw - dw) / 2, 0);
    result.target = QRect(at, QSize(dw, dh));
    return result;
}
