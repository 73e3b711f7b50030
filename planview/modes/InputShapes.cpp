/*
 * Turns a reference point and a size into corner or outline points. The rectangle picks unrotated
 * offsets by anchor, then turns and shifts them to the reference point; the ellipse samples its
 * curve directly. Neither keeps any state.
 */
#include "planview/modes/InputShapes.h"

#include <cmath>

std::array<skPoint, 4> BuildInputRect(const skPoint& r, int anchor, double w, double h, double angle,
                                      const skPoint& f)
{
    // Here r is the corner opposite f; size and angle are ignored.
    if (anchor == InputAnchor::Diagonal)
        return {f, skPoint(r.x, f.y), r, skPoint(f.x, r.y)};
    static constexpr double kPi = 3.141592653589793;
    std::array<skPoint, 4> d;
    switch (anchor) {
    case 1: d = {skPoint(0, 0), skPoint(w, 0), skPoint(w, h), skPoint(0, h)}; break;
    case 2: d = {skPoint(0, 0), skPoint(0, h), skPoint(-w, h), skPoint(-w, 0)}; break;
    case 3: d = {skPoint(0, 0), skPoint(-w, 0), skPoint(-w, -h), skPoint(0, -h)}; break;
    case 4: d = {skPoint(0, h / 2), skPoint(0, -h / 2), skPoint(w, -h / 2), skPoint(w, h / 2)}; break;
    case 5: d = {skPoint(-w / 2, 0), skPoint(w / 2, 0), skPoint(w / 2, h), skPoint(-w / 2, h)}; break;
    case 6: d = {skPoint(0, h / 2), skPoint(-w, h / 2), skPoint(-w, -h / 2), skPoint(0, -h / 2)}; break;
    case 7: d = {skPoint(-w / 2, 0), skPoint(-w / 2, -h), skPoint(w / 2, -h), skPoint(w / 2, 0)}; break;
    case 8: d = {skPoint(-w / 2, h / 2), skPoint(-w / 2, -h / 2), skPoint(w / 2, -h / 2), skPoint(w / 2, h / 2)}; break;
    // Any unlisted anchor lands here too. With positive sizes and y pointing up, each row runs
    // counter-clockwise.
    default: d = {skPoint(0, 0), skPoint(0, -h), skPoint(w, -h), skPoint(w, 0)}; break;
    }
    const double a = angle * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    std::array<skPoint, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        const skPoint& o = d[i];
        // Anchor 0, size 200 by 100, angle 90: the offset (200, -100) becomes (100, 200).
        out[i] = angle != 0.0 ? skPoint(r.x + o.x * c - o.y * s, r.y + o.x * s + o.y * c) : skPoint(r.x + o.x, r.y + o.y);
    }
    return out;
}

std::array<skPoint, 32> BuildInputEllipse(const skPoint& centre, double w, double h)
{
    // A full turn divided by 32, so the last point stops one step before the first, which is not
    // repeated.
    static constexpr double kStep = 0.19634954084936207;
    std::array<skPoint, 32> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = skPoint(centre.x + std::cos(double(i) * kStep) * w / 2, centre.y + std::sin(double(i) * kStep) * h / 2);
    return out;
}
