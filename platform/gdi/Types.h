// Integer points, sizes and rectangles of the drawing context, and the rule that
// turns plan-derived doubles into them.
#pragma once

#include <cmath>
#include <limits>
#include <numbers>

namespace platform::gdi {

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

struct Point
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size
{
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as rectangles of the drawing code are.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Left and top inclusive, right and bottom exclusive.
    bool PtInRect(const Point& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Normalized() const
    {
        return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                top < bottom ? bottom : top};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Device and logical coordinates are integers obtained from doubles by truncation
// toward zero, the rule stored geometry is computed with (2.9 -> 2, -2.9 -> -2).
// Values beyond the int range are clamped to it and NaN gives 0, so hostile
// coordinates never reach undefined conversions.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline Point TruncToPoint(double x, double y)
{
    return {TruncToInt(x), TruncToInt(y)};
}

} // namespace platform::gdi
