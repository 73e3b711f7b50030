#pragma once
// Dialog fonts and dialog units. Templates name Windows Japanese fonts ("ＭＳ Ｐゴシック",
// "ＭＳ ゴシック", "MS UI Gothic", "MS Shell Dlg"...); the drawing context's alias table
// (platform/gdi/FontFamilies.h) maps them to the installed IPA and Noto CJK families. Sizes
// and positions in dialog units turn into pixels through the base units of the template's font,
// measured at 96 pixels per inch so that layouts do not depend on the screen.

#include <QFont>
#include <QRect>
#include <QString>

namespace platform::ui {

// The installed family that stands for a font name of a template (the name itself when it is
// installed and not aliased; the platform's default family when nothing fits).
QString resolveFontFamily(const QString& templateFontName);

// The font of a template: the resolved family at `pointSize` points, 96 pixels per inch.
QFont dialogFont(const QString& templateFontName, int pointSize);

struct DialogBaseUnits {
    int x = 0;  // average character width in pixels
    int y = 0;  // character height in pixels

    int toPixelsX(int dialogUnits) const;
    int toPixelsY(int dialogUnits) const;
    QRect toPixels(int x, int y, int cx, int cy) const;
};

DialogBaseUnits dialogBaseUnits(const QFont& font);

}  // namespace platform::ui
