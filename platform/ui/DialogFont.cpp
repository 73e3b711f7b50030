#include "platform/ui/DialogFont.h"

#include "platform/gdi/FontFamilies.h"

#include <QFontMetrics>

#include <cmath>

namespace platform::ui {

namespace {

constexpr int kPixelsPerInch = 96;

// Rounded a * b / c, halves away from zero.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

}  // namespace

QString resolveFontFamily(const QString& templateFontName)
{
    return platform::gdi::ResolveFontFamily(templateFontName);
}

QFont dialogFont(const QString& templateFontName, int pointSize)
{
    QFont font(resolveFontFamily(templateFontName));
    font.setPixelSize(std::max(1, mulDiv(pointSize, kPixelsPerInch, 72)));
    return font;
}

int DialogBaseUnits::toPixelsX(int dialogUnits) const
{
    return mulDiv(dialogUnits, x, 4);
}

int DialogBaseUnits::toPixelsY(int dialogUnits) const
{
    return mulDiv(dialogUnits, y, 8);
}

QRect DialogBaseUnits::toPixels(int left, int top, int cx, int cy) const
{
    // Each edge is converted, so that controls that meet in dialog units meet in pixels too.
    const int x = toPixelsX(left), y = toPixelsY(top);
    return QRect(x, y, toPixelsX(left + cx) - x, toPixelsY(top + cy) - y);
}

DialogBaseUnits dialogBaseUnits(const QFont& font)
{
    // The average width of the Latin letters, as dialog units are defined.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, metrics.height()};
}

}  // namespace platform::ui
