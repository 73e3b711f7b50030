#include "core/dxf/DxfColors.h"

#include "core/dxf/DxfEntities.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using platform::gdi::COLORREF;

namespace {

constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// Numbers 10 to 249 run through 24 hues 15 degrees apart; in each hue five
// brightness levels, each at full and at half saturation.
constexpr COLORREF HueColor(int number)
{
    constexpr int levels[] = {255, 165, 127, 76, 38};
    const int hue = (number - 10) / 10;
    const int step = (number - 10) % 10;
    const double v = levels[step / 2];
    const double s = step % 2 == 0 ? 1.0 : 0.5;
    const double h = hue * 15 / 60.0;
    const int sector = int(h);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sector % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return Rgb(int(r + 0.5), int(g + 0.5), int(b + 0.5));
}

constexpr std::array<COLORREF, 256> MakeTable()
{
    std::array<COLORREF, 256> table{};
    const COLORREF first[] = {Rgb(0, 0, 0),     Rgb(255, 0, 0),   Rgb(255, 255, 0),
                              Rgb(0, 255, 0),   Rgb(0, 255, 255), Rgb(0, 0, 255),
                              Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(128, 128, 128),
                              Rgb(192, 192, 192)};
    for (int i = 0; i < 10; ++i)
        table[std::size_t(i)] = first[i];
    for (int i = 10; i < 250; ++i)
        table[std::size_t(i)] = HueColor(i);
    const int greys[] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        table[std::size_t(250 + i)] = Rgb(greys[i], greys[i], greys[i]);
    return table;
}

constexpr std::array<COLORREF, 256> kColors = MakeTable();

int Channel(COLORREF c, int shift)
{
    return int((c >> shift) & 0xFF);
}

} // namespace

COLORREF DxfColorToRgb(int number)
{
    // 7 is white on a dark screen and black on paper; the plan is a sheet of paper.
    if (number < 1 || number > 255 || number == 7)
        return Rgb(0, 0, 0);
    return kColors[std::size_t(number)];
}

int CDxfFile::NearestColorIndex(COLORREF rgb)
{
    const int r = Channel(rgb, 0), g = Channel(rgb, 8), b = Channel(rgb, 16);
    // A grey stays a grey: among the numbered colours the darkest shades of every hue lie nearer
    // to a near-black than the greys do, and a CAD program would show it tinted.
    constexpr int kGreyTolerance = 10;
    const bool grey = std::max({r, g, b}) - std::min({r, g, b}) <= kGreyTolerance;
    auto distance = [&](COLORREF c) {
        return std::abs(Channel(c, 0) - r) + std::abs(Channel(c, 8) - g) + std::abs(Channel(c, 16) - b);
    };
    // 7 is both black and white: it draws black on a white sheet and white on a dark screen.
    int best = std::min(distance(Rgb(0, 0, 0)), distance(Rgb(255, 255, 255)));
    int answer = 7;
    for (int i = 1; i < 256 && best != 0; ++i) {
        const COLORREF c = kColors[std::size_t(i)];
        if (grey && (Channel(c, 0) != Channel(c, 8) || Channel(c, 8) != Channel(c, 16)))
            continue;
        if (const int d = distance(c); d < best) {
            best = d;
            answer = i;
        }
    }
    return answer;
}

int DxfLineTypeToStyle(const QString& name)
{
    if (name == u"DOT")
        return 2;
    if (name == u"DASHED" || name == u"HIDDEN")
        return 1;
    if (name == u"DIVIDE" || name == u"BORDER" || name == u"PHANTOM" || name == u"DASHDOTDOT")
        return 4;
    if (name == u"DASHDOT" || name == u"CENTER")
        return 3;
    return 0;
}

QString DxfStyleToLineType(int style)
{
    switch (style) {
    case 1:
        return QStringLiteral("DASHED");
    case 2:
        return QStringLiteral("DOT");
    case 3:
        return QStringLiteral("DASHDOT");
    case 4:
        return QStringLiteral("DIVIDE");
    default:
        return QStringLiteral("CONTINUOUS");
    }
}

QString DxfSafeName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("0");
    QString safe = name;
    for (QChar& c : safe) {
        if (c.unicode() < 0x20 || QStringView(u"<>/\\\":;?*|=`").contains(c))
            c = u'_';
    }
    return safe;
}
