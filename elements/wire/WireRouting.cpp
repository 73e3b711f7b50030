/*
 * Finds the corner points of a wire between two connection points, and the side on which a wire
 * leaves an object. BuildWirePath puts the start, the corners from AddCorners and the end into a
 * WirePath. AddCorners picks a shape from the pair of exit sides, the position of the ends to each
 * other and the sizes of their boxes, and writes it through Corners, which keeps points and bends
 * in step. Here y grows upwards, so Top is the side of larger y. The classify functions supply
 * side values of the kind that BuildWirePath takes, and no state is kept between calls.
 */
#include "elements/wire/WireRouting.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitive.h"

#include <cmath>

namespace {

// Appends the corners of a path after its start point, each with its bend record.
class Corners
{
public:
    // Holds only a reference, so the path must outlive this object. BuildWirePath has already
    // stored the start point when it creates one.
    explicit Corners(WirePath& path) : m_path(path) {}
    // A corner that ends a horizontal run.
    void Horizontal(double x, double y) { Add(0, x, y); }
    // A corner that ends a vertical run.
    void Vertical(double x, double y) { Add(1, x, y); }

private:
    // Appends a point and its bend together, so bend i belongs to point i + 1, the start being
    // point 0. The end gets no bend, which leaves a finished path with two more points than bends.
    void Add(std::int32_t kind, double x, double y)
    {
        m_path.points.emplace_back(x, y);
        // The record keeps x for both kinds: for a vertical run that is the line the run lies on,
        // for a horizontal run the place where it stops.
        m_path.bends.push_back(skWireSub{kind, x});
    }

    WirePath& m_path;
};

// Gives each pair of sides from 0 to 3 its own number, usable as a case label: 1 and 2 give 6,
// while 2 and 1 give 9. A side outside that range would collide with another pair, as 0 and 4 give
// the same number as 1 and 0, so BuildWirePath checks the range first.
constexpr int Route(int startSide, int endSide) { return startSide * 4 + endSide; }

// The corners between the start (sx, sy) and the end (ex, ey) for the pair of exit sides; the
// clearance is 400 mm. Every comparison is exact but for the nearly-equal tests.
void AddCorners(Corners& c, int startSide, int endSide, double sx, double sy, double ex, double ey, double W1,
                double H1, double W2, double H2)
{
    // The arguments are the corner's absolute position, not a length. Vertical must repeat the x
    // of the point before it and Horizontal its y, or the run turns slanted. The last corner must
    // share x with an end entered at Top or Bottom, and y with one entered at Left or Right, since
    // the closing run to the end is added later without a check.
    const auto Horizontal = [&c](double x, double y) { c.Horizontal(x, y); };
    const auto Vertical = [&c](double x, double y) { c.Vertical(x, y); };
    // Straight on when the ends line up, else down (or up) to half way, across and on.
    const auto stepThroughMiddle = [&] {
        // Nearly equal x values add no corner, which avoids a tiny sideways step; the single
        // segment then absorbs the small difference.
        if (NearlyEqual(sx, ex)) {
            // one straight segment
        } else if (!NearlyEqual(sx, ex)) {
            // From (0, 3000) to (2000, 1000) the corners are (0, 2000) and (2000, 2000).
            Vertical(sx, (sy + ey)/2);
            Horizontal(ex, (sy + ey)/2);
        }
    };
    // The formulas treat each end as the middle of its box's side. A Top start has its box from sx
    // - W1/2 to sx + W1/2 and from sy - H1 to sy; a Right start has it from sx - W1 to sx and from
    // sy - H1/2 to sy + H1/2. The end's box follows in the same way from W2 and H2. A term such as
    // (sy + ey)/2 - H1/2 is therefore the middle of a gap between a box edge and the other end.
    switch (Route(startSide, endSide)) {
    case Route(WireExitSide::Top, WireExitSide::Top):
        if (sx > ex) {
            if (sy >= ey) {
                // The end is too close below for a plain drop from above the start, because that
                // run would cut the start's box or pass it by less than 400. The wire goes down on
                // the left of the box instead.
                if (sx < ex + W1/2 + 400) {
                    Vertical(sx, sy + 400);
                    Horizontal(sx - W1/2 - 400, sy + 400);
                    // Half way between the start's lower edge and the end. With sy = 3000, ey = 0
                    // and H1 = 1000 the edge is at 2000 and the run at 1500 - 500 = 1000.
                    Vertical(sx - W1/2 - 400, (sy + ey)/2 - H1/2);
                    Horizontal(ex, (sy + ey)/2 - H1/2);
                } else if (sx >= ex + W1/2 + 400) {
                    // The end's column is at least 400 clear of the start's box, so two corners
                    // above the start are enough.
                    Vertical(sx, sy + 400);
                    Horizontal(ex, sy + 400);
                }
            } else if (sy < ey) {
                // The end is higher now, so its width W2 decides whether the start's column can
                // rise straight past it to 400 above.
                if (sx >= ex + W2/2 + 400) {
                    Vertical(sx, ey + 400);
                    Horizontal(ex, ey + 400);
                } else if (sx < ex + W2/2 + 400) {
                    Vertical(sx, (sy + ey)/2 - H1/2);
                    Horizontal(ex + W2/2 + 400, (sy + ey)/2 - H1/2);
                    Vertical(ex + W2/2 + 400, ey + 400);
                    Horizontal(ex, ey + 400);
                }
            }
        } else if (sx <= ex) {
            if (sy <= ey) {
                if (sx + W2/2 + 400 <= ex) {
                    Vertical(sx, ey + 400);
                    Horizontal(ex, ey + 400);
                } else if (sx + W2/2 + 400 > ex) {
                    // The end's box hangs over the start's column, so the wire turns half way
                    // between the start and the end's lower edge, ey - H2, and climbs on the box's
                    // left.
                    Vertical(sx, (sy + ey)/2 - H2/2);
                    Horizontal(ex - W2/2 - 400, (sy + ey)/2 - H2/2);
                    Vertical(ex - W2/2 - 400, ey + 400);
                    Horizontal(ex, ey + 400);
                }
            } else if (sy > ey) {
                if (sx + W1/2 + 400 <= ex) {
                    Vertical(sx, sy + 400);
                    Horizontal(ex, sy + 400);
                } else if (sx + W1/2 + 400 > ex) {
                    Vertical(sx, sy + 400);
                    // The mirror image of the detour above: the end lies to the right or straight
                    // below, so the wire passes the start's box on its right.
                    Horizontal(sx + W1/2 + 400, sy + 400);
                    Vertical(sx + W1/2 + 400, (sy + ey)/2 - H1/2);
                    Horizontal(ex, (sy + ey)/2 - H1/2);
                }
            }
        }
        break;
    case Route(WireExitSide::Top, WireExitSide::Bottom):
    {
        // Up from the start, round its left side and down under the end.
        const auto aroundLeftOfStart = [&] {
            // The run across must lie below both the start's box and the end. If the end is lower
            // than the start's lower edge, 400 under the end is enough. Otherwise it goes 400
            // under the box: sy = 2000, H1 = 1000 and ey = 1500 give 600.
            if (sy > ey + H1) {
                Vertical(sx, sy + 400);
                Horizontal(sx - W1/2 - 400, sy + 400);
                Vertical(sx - W1/2 - 400, ey - 400);
                Horizontal(ex, ey - 400);
            } else if (sy <= ey + H1) {
                Vertical(sx, sy + 400);
                Horizontal(sx - W1/2 - 400, sy + 400);
                Vertical(sx - W1/2 - 400, sy - H1 - 400);
                Horizontal(ex, sy - H1 - 400);
            }
        };
        if (sx > ex) {
            if (sy > ey) {
                // Half of each width added up is the distance at which the two boxes stop
                // overlapping in x. Closer than that there is no gap between them, and the wire
                // goes round the start's right side.
                if (sx < ex + W1/2 + W2/2) {
                    Vertical(sx, sy + 400);
                    Horizontal(sx + W1/2 + 400, sy + 400);
                    Vertical(sx + W1/2 + 400, ey - 400);
                    Horizontal(ex, ey - 400);
                } else if (sx >= ex + W1/2 + W2/2) {
                    Vertical(sx, sy + 400);
                    // The middle of the gap between the start's left edge and the end's right
                    // edge. With sx = 5000, ex = 0, W1 = 1000 and W2 = 2000 the edges are at 4500
                    // and 1000 and the column at 2500 - 250 + 500 = 2750.
                    Horizontal((sx + ex)/2 - W1/4 + W2/4, sy + 400);
                    Vertical((sx + ex)/2 - W1/4 + W2/4, ey - 400);
                    Horizontal(ex, ey - 400);
                }
            } else if (sy <= ey) {
                // The end is not lower than the start, so leaving upwards and entering from below
                // needs no way round a box.
                stepThroughMiddle();
            }
        } else if (sx == ex) {
            if (sy >= ey) {
                aroundLeftOfStart();
            } else if (sy < ey) {
                // one straight segment
            }
        } else if (sx < ex) {
            if (sy >= ey) {
                // The 800 is the clearance counted twice: only a gap of at least 800 leaves 400 on
                // each side of a column in its middle.
                if (sx + W1/2 + W2/2 + 800 > ex) {
                    aroundLeftOfStart();
                } else if (sx + W1/2 + W2/2 + 800 <= ex) {
                    Vertical(sx, sy + 400);
                    Horizontal((sx + ex)/2 + W1/4 - W2/4, sy + 400);
                    Vertical((sx + ex)/2 + W1/4 - W2/4, ey - 400);
                    Horizontal(ex, ey - 400);
                }
            } else if (sy < ey) {
                stepThroughMiddle();
            }
        }
        break;
    }
    case Route(WireExitSide::Top, WireExitSide::Right):
        if (sx > ex) {
            // More than 400 of rise is left before the end's height, so one corner at (sx, ey)
            // leads straight into the end's right side.
            if (sy + 400 < ey) {
                Vertical(sx, ey);
            } else if (sy + 400 >= ey) {
                if (sx >= ex + W1/2) {
                    Vertical(sx, sy + 400);
                    // Half way between the start's left edge and the end, which here is the right
                    // edge of its own box.
                    Horizontal((sx + ex)/2 - W1/4, sy + 400);
                    Vertical((sx + ex)/2 - W1/4, ey);
                } else if (sx < ex + W1/2) {
                    Vertical(sx, sy + 400);
                    Horizontal(sx + W1/2 + 400, sy + 400);
                    Vertical(sx + W1/2 + 400, ey);
                }
            }
        } else if (sx <= ex) {
            // Up to y, across past the start or the end, whichever reaches further, and to the end.
            const auto acrossAt = [&](double y) {
                // Both columns lie right of the end, as they must to enter it from the right. If
                // the start's right edge reaches as far as ex, 400 past that edge is also at least
                // 400 past the end.
                if (sx + W1/2 >= ex) {
                    Vertical(sx, y);
                    Horizontal(sx + W1/2 + 400, y);
                    Vertical(sx + W1/2 + 400, ey);
                } else if (sx + W1/2 < ex) {
                    Vertical(sx, y);
                    Horizontal(ex + 400, y);
                    Vertical(ex + 400, ey);
                }
            };
            if (sy < ey) {
                // Compares the start with the end's lower edge, ey - H2/2. A start above that edge
                // cannot pass under the end's box and has to go over it.
                if (sy + H2/2 > ey) {
                    acrossAt(ey + H2/2 + 400);
                } else if (sy + H2/2 <= ey) {
                    // Half way between the start and the end's lower edge: sy = 0, ey = 3000 and
                    // H2 = 1000 give 1500 - 250 = 1250, the middle of 0 and 2500.
                    acrossAt((sy + ey)/2 - H2/4);
                }
            } else if (sy >= ey) {
                if (sy <= ey + H2/2) {
                    acrossAt(ey + H2/2 + 400);
                } else if (sy > ey + H2/2) {
                    // The start is already above the end's upper edge, so 400 over the start
                    // clears both.
                    acrossAt(sy + 400);
                }
            }
        }
        break;
    case Route(WireExitSide::Top, WireExitSide::Left):
        if (sx > ex) {
            // To enter at Left from the right-hand side, the wire must cross the end's box above
            // or below. It passes below only if the start is not higher than the box's lower edge,
            // and otherwise above the higher of the start and the box.
            if (sy + H2/2 > ey) {
                if (sy <= ey + H2/2) {
                    Vertical(sx, ey + H2/2 + 400);
                    Horizontal(ex - 400, ey + H2/2 + 400);
                    Vertical(ex - 400, ey);
                } else if (sy > ey + H2/2) {
                    Vertical(sx, sy + 400);
                    Horizontal(ex - 400, sy + 400);
                    Vertical(ex - 400, ey);
                }
            } else if (sy + H2/2 <= ey) {
                Vertical(sx, (sy + ey)/2 - H2/4);
                Horizontal(ex - 400, (sy + ey)/2 - H2/4);
                Vertical(ex - 400, ey);
            }
        } else if (sx <= ex) {
            if (sy <= ey) {
                Vertical(sx, ey);
            } else if (sy > ey) {
                // The end is lower than the start, so the wire must first rise 400 and come down
                // beside the start's box: on the left if the box reaches ex, else in the gap on
                // the right.
                if (sx + W1/2 >= ex) {
                    Vertical(sx, sy + 400);
                    Horizontal(sx - W1/2 - 400, sy + 400);
                    Vertical(sx - W1/2 - 400, ey);
                } else if (sx + W1/2 < ex) {
                    Vertical(sx, sy + 400);
                    // The middle between the start's right edge and the end's left side. With sx =
                    // 0, W1 = 1000 and ex = 3000 that is 1500 + 250 = 1750.
                    Horizontal((sx + ex)/2 + W1/4, sy + 400);
                    Vertical((sx + ex)/2 + W1/4, ey);
                }
            }
        }
        break;
    case Route(WireExitSide::Bottom, WireExitSide::Top):
        if (sx > ex) {
            // Leaving downwards towards a lower end that is entered from above, the wire meets
            // neither box and needs only the step in the middle.
            if (sy > ey) {
                stepThroughMiddle();
            } else if (sy <= ey) {
                if (sx >= ex + W1/2 + W2/2) {
                    Vertical(sx, sy - 400);
                    // The gap between the boxes again, this time entered from below the start and
                    // left above the end.
                    Horizontal((sx + ex)/2 - W1/4 + W2/4, sy - 400);
                    Vertical((sx + ex)/2 - W1/4 + W2/4, ey + 400);
                    Horizontal(ex, ey + 400);
                } else if (sx < ex + W1/2 + W2/2) {
                    Vertical(sx, sy - 400);
                    Horizontal(sx + W1/2 + 400, sy - 400);
                    Vertical(sx + W1/2 + 400, ey + 400);
                    Horizontal(ex, ey + 400);
                }
            }
        } else if (sx == ex) {
            if (sy <= ey) {
                if (sy + H2 > ey) {
                    Vertical(sx, ey - W2 - 400);
                    Horizontal(ex + W2/2 + 400, ey - W2 - 400);
                    Vertical(ex + W2/2 + 400, ey + 400);
                    Horizontal(ex, ey + 400);
                } else if (sy + H2 <= ey) {
                    Vertical(sx, sy - 400);
                    Horizontal(ex + W2/2 + 400, sy - 400);
                    Vertical(ex + W2/2 + 400, ey + 400);
                    Horizontal(ex, ey + 400);
                }
            } else if (sy > ey) {
                // one straight segment
            }
        } else if (sx < ex) {
            if (sy <= ey) {
                if (sy + H2 > ey) {
                    if (sx + W1/2 + W2/2 + 800 <= ex) {
                        Vertical(sx, ey - W2 - 400);
                        Horizontal((sx + ex)/2 + W1/4 - W2/4, ey - W2 - 400);
                        Vertical((sx + ex)/2 + W1/4 - W2/4, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sx + W1/2 + W2/2 + 800 > ex) {
                        Vertical(sx, ey - W2 - 400);
                        Horizontal(ex + W2/2 + 400, ey - W2 - 400);
                        Vertical(ex + W2/2 + 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    }
                } else if (sy + H2 <= ey) {
                    // The two cases differ only in the column: in the middle of the gap if that
                    // leaves 400 on both sides, else 400 beyond the end's right edge.
                    if (sx + W1/2 + W2/2 + 800 <= ex) {
                        Vertical(sx, sy - 400);
                        Horizontal((sx + ex)/2 + W1/4 - W2/4, sy - 400);
                        Vertical((sx + ex)/2 + W1/4 - W2/4, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sx + W1/2 + W2/2 + 800 > ex) {
                        Vertical(sx, sy - 400);
                        Horizontal(ex + W2/2 + 400, sy - 400);
                        Vertical(ex + W2/2 + 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    }
                }
            } else if (sy > ey) {
                stepThroughMiddle();
            }
        }
        break;
    case Route(WireExitSide::Bottom, WireExitSide::Bottom):
        if (sx > ex) {
            if (sy > ey) {
                // The end is lower, so its box is the obstacle. If the start's column passes it
                // with 400 to spare, the wire drops to 400 below the end and comes back up into
                // it.
                if (sx >= ex + W2/2 + 400) {
                    Vertical(sx, ey - 400);
                    Horizontal(ex, ey - 400);
                } else if (sx < ex + W2/2 + 400) {
                    // Half way between the start and the upper edge of the end's box, ey + H2.
                    // With sy = 5000, ey = 1000 and H2 = 2000 that is 3000 + 1000 = 4000.
                    Vertical(sx, (sy + ey)/2 + H2/2);
                    Horizontal(ex + W2/2 + 400, (sy + ey)/2 + H2/2);
                    Vertical(ex + W2/2 + 400, ey - 400);
                    Horizontal(ex, ey - 400);
                }
            } else if (sy <= ey) {
                if (sx >= ex + W1/2 + 400) {
                    Vertical(sx, sy - 400);
                    Horizontal(ex, sy - 400);
                } else if (sx < ex + W1/2 + 400) {
                    Vertical(sx, sy - 400);
                    Horizontal(sx - W1/2 - 400, sy - 400);
                    // The wire has passed under the start and climbs on its left to the middle
                    // between the start's upper edge, sy + H1, and the end.
                    Vertical(sx - W1/2 - 400, (sy + ey)/2 + H1/2);
                    Horizontal(ex, (sy + ey)/2 + H1/2);
                }
            }
        } else if (sx <= ex) {
            // Down from the start, round its right side and across to the end half way.
            const auto aroundRightOfStart = [&] {
                Vertical(sx, sy - 400);
                Horizontal(sx + W1/2 + 400, sy - 400);
                Vertical(sx + W1/2 + 400, (sy + ey)/2 + H1/2);
                Horizontal(ex, (sy + ey)/2 + H1/2);
            };
            if (sy > ey) {
                if (sx + W2/2 + 400 > ex) {
                    Vertical(sx, (sy + ey)/2 + H2/2);
                    Horizontal(ex - W2/2 - 400, (sy + ey)/2 + H2/2);
                    Vertical(ex - W2/2 - 400, ey - 400);
                    Horizontal(ex, ey - 400);
                } else if (sx + W2/2 + 400 <= ex) {
                    if (sx + W1/2 + 400 <= ex) {
                        Vertical(sx, ey - 400);
                        Horizontal(ex, ey - 400);
                    } else if (sx + W1/2 + 400 > ex) {
                        aroundRightOfStart();
                    }
                }
            } else if (sy <= ey) {
                // The end is level or higher, so the start's own box is the obstacle and W1 sets
                // the distance for the two-corner route.
                if (sx + W1/2 + 400 <= ex) {
                    Vertical(sx, sy - 400);
                    Horizontal(ex, sy - 400);
                } else if (sx + W1/2 + 400 > ex) {
                    aroundRightOfStart();
                }
            }
        }
        break;
    case Route(WireExitSide::Bottom, WireExitSide::Right):
        if (sx > ex) {
            if (sy <= ey) {
                if (sx > ex + W1/2) {
                    Vertical(sx, sy - 400);
                    Horizontal((sx + ex)/2 - W1/4, sy - 400);
                    Vertical((sx + ex)/2 - W1/4, ey);
                } else if (sx <= ex + W1/2) {
                    Vertical(sx, sy - 400);
                    Horizontal(sx + W1/2 + 400, sy - 400);
                    Vertical(sx + W1/2 + 400, ey);
                }
            } else if (sy > ey) {
                // The end lies to the left and lower, so going down and turning left at its height
                // enters its right side with one corner.
                Vertical(sx, ey);
            }
        } else if (sx <= ex) {
            if (sy <= ey) {
                if (sx + W1/2 >= ex) {
                    Vertical(sx, sy - 400);
                    Horizontal(sx + W1/2 + 400, sy - 400);
                    Vertical(sx + W1/2 + 400, ey);
                } else if (sx + W1/2 < ex) {
                    Vertical(sx, sy - 400);
                    // The end lies beyond the start's right edge, so 400 past the end is enough to
                    // turn back into its right side.
                    Horizontal(ex + 400, sy - 400);
                    Vertical(ex + 400, ey);
                }
            } else if (sy > ey) {
                if (sx + W1/2 >= ex) {
                    // The run across lies half way between the start and the end's upper edge: sy
                    // = 3000, ey = 0 and H2 = 1000 give 1500 + 250 = 1750, the middle of 3000 and
                    // 500.
                    Vertical(sx, (sy + ey)/2 + H2/4);
                    Horizontal(sx + W1/2 + 400, (sy + ey)/2 + H2/4);
                    Vertical(sx + W1/2 + 400, ey);
                } else if (sx + W1/2 < ex) {
                    Vertical(sx, (sy + ey)/2 + H2/4);
                    Horizontal(ex + 400, (sy + ey)/2 + H2/4);
                    Vertical(ex + 400, ey);
                }
            }
        }
        break;
    case Route(WireExitSide::Bottom, WireExitSide::Left):
        if (sx > ex) {
            if (sy <= ey) {
                if (sy + H2/2 > ey) {
                    Vertical(sx, ey - H2/2 - 400);
                    Horizontal(ex - 400, ey - H2/2 - 400);
                    Vertical(ex - 400, ey);
                } else if (sy + H2/2 <= ey) {
                    Vertical(sx, sy - 400);
                    Horizontal(ex - W1/2 - 400, sy - 400);
                    Vertical(ex - W1/2 - 400, ey);
                }
            } else if (sy > ey) {
                // Both sides are halved, so this asks whether sy < ey + H2/2, that is, whether the
                // start is below the end's upper edge. If so the wire passes under the end's box,
                // else between the start and that edge.
                if (sy/2 < ey/2 + H2/4) {
                    Vertical(sx, ey - H2/2 - 400);
                    Horizontal(ex - 400, ey - H2/2 - 400);
                    Vertical(ex - 400, ey);
                } else if (sy/2 >= ey/2 + H2/4) {
                    Vertical(sx, (sy + ey)/2 + H2/4);
                    Horizontal(ex - 400, (sy + ey)/2 + H2/4);
                    Vertical(ex - 400, ey);
                }
            }
        } else if (sx <= ex) {
            if (sy <= ey) {
                if (sx + W1/2 >= ex) {
                    Vertical(sx, sy - 400);
                    // The start's box reaches over ex, so the wire goes round its left side, which
                    // also brings it to the end from the left.
                    Horizontal(sx - W1/2 - 400, sy - 400);
                    Vertical(sx - W1/2 - 400, ey);
                } else if (sx + W1/2 < ex) {
                    Vertical(sx, sy - 400);
                    Horizontal((sx + ex)/2 + W1/4, sy - 400);
                    Vertical((sx + ex)/2 + W1/4, ey);
                }
            } else if (sy > ey) {
                Vertical(sx, ey);
            }
        }
        break;
    case Route(WireExitSide::Right, WireExitSide::Top):
        if (sx > ex) {
            if (sy < ey) {
                if (sx > ex + W2/2) {
                    // The run across goes 400 above whichever is higher, the end or the start's
                    // upper edge at sy + H1/2.
                    if (sy + H1/2 < ey) {
                        Horizontal(sx + 400, sy);
                        Vertical(sx + 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sy + H1/2 >= ey) {
                        Horizontal(sx + 400, sy);
                        Vertical(sx + 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                } else if (sx <= ex + W2/2) {
                    if (sy + H1/2 < ey) {
                        // The start's x lies within the right half of the end's box. Leaving by
                        // 400 only could stay inside that box's width, so the column is measured
                        // from the box's right edge.
                        Horizontal(ex + W2/2 + 400, sy);
                        Vertical(ex + W2/2 + 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sy + H1/2 >= ey) {
                        Horizontal(ex + W2/2 + 400, sy);
                        Vertical(ex + W2/2 + 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                }
            } else if (sy == ey) {
                Horizontal(ex + W2/2 + 400, sy);
                Vertical(ex + W2/2 + 400, sy + H1/2 + 400);
                Horizontal(ex, sy + H1/2 + 400);
            } else if (sy > ey) {
                if (sy <= ey + H1/2) {
                    Horizontal(ex + W2/2 + 400, sy);
                    Vertical(ex + W2/2 + 400, sy + H1/2 + 400);
                    Horizontal(ex, sy + H1/2 + 400);
                } else if (sy > ey + H1/2) {
                    Horizontal(sx + 400, sy);
                    // The start's box is wholly above the end, so the wire comes back half way
                    // between its lower edge and the end. With sy = 3000, H1 = 1000 and ey = 1000
                    // that is 2000 - 250 = 1750.
                    Vertical(sx + 400, (sy + ey)/2 - H1/4);
                    Horizontal(ex, (sy + ey)/2 - H1/4);
                }
            }
        } else if (sx <= ex) {
            // With at least 400 of drop left, one corner above the end is enough. A smaller drop
            // would give too short a last run, so the wire climbs to 400 above the end first.
            if (sy >= ey + 400) {
                Horizontal(ex, sy);
            } else if (sy < ey + 400) {
                if (sx + W2/2 > ex) {
                    Horizontal(ex + W2/2 + 400, sy);
                    Vertical(ex + W2/2 + 400, ey + 400);
                    Horizontal(ex, ey + 400);
                } else if (sx + W2/2 <= ex) {
                    // Half way between the start and the left edge of the end's box, so the climb
                    // touches neither.
                    Horizontal((sx + ex)/2 - W2/4, sy);
                    Vertical((sx + ex)/2 - W2/4, ey + 400);
                    Horizontal(ex, ey + 400);
                }
            }
        }
        break;
    case Route(WireExitSide::Right, WireExitSide::Bottom):
        if (sx > ex) {
            if (sy < ey) {
                if (sy + H1/2 < ey) {
                    Horizontal(sx + 400, sy);
                    // The end is above the start's upper edge, and the run back lies in the middle
                    // of that gap. If the gap is missing, the branch below takes the wire under
                    // the start's box.
                    Vertical(sx + 400, (sy + ey)/2 + H1/4);
                    Horizontal(ex, (sy + ey)/2 + H1/4);
                } else if (sy + H1/2 >= ey) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, sy - H1/2 - 400);
                    Horizontal(ex, sy - H1/2 - 400);
                }
            } else if (sy >= ey) {
                if (sy <= ey + H1/2) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, sy - H1/2 - 400);
                    Horizontal(ex, sy - H1/2 - 400);
                } else if (sy > ey + H1/2) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, ey - 400);
                    Horizontal(ex, ey - 400);
                }
            }
        } else if (sx <= ex) {
            // The end is entered from below, so a start less than 400 under it has to dip to ey -
            // 400 first; with 400 or more a single corner does.
            if (sy + 400 > ey) {
                Horizontal((sx + ex)/2 - W2/4, sy);
                Vertical((sx + ex)/2 - W2/4, ey - 400);
                Horizontal(ex, ey - 400);
            } else if (sy + 400 <= ey) {
                Horizontal(ex, sy);
            }
        }
        break;
    case Route(WireExitSide::Right, WireExitSide::Right):
        if (sx > ex) {
            if (sy < ey) {
                // The start's box ends at least 400 below the end, so the wire can run back over
                // it at the end's own height with two corners.
                if (sy + H1/2 + 400 <= ey) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, ey);
                } else if (sy + H1/2 + 400 > ey) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, sy + H1/2 + 400);
                    // Half way between the start's left edge, sx - W1, and the end. With sx =
                    // 4000, W1 = 1000 and ex = 1000 that is 2500 - 500 = 2000.
                    Horizontal((sx + ex)/2 - W1/2, sy + H1/2 + 400);
                    Vertical((sx + ex)/2 - W1/2, ey);
                }
            } else if (sy == ey) {
                Horizontal(sx + 400, sy);
                Vertical(sx + 400, sy + H1/2 + 400);
                Horizontal((sx + ex)/2 - W1/2, sy + H1/2 + 400);
                Vertical((sx + ex)/2 - W1/2, ey);
            } else if (sy > ey) {
                // A lower end, or one at the same height, is reached in the same way, but equal
                // heights go over the start's box and a lower end goes under it.
                if (sy < ey + H1/2 + 400) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, sy - H1/2 - 400);
                    Horizontal((sx + ex)/2 - W1/2, sy - H1/2 - 400);
                    Vertical((sx + ex)/2 - W1/2, ey);
                } else if (sy >= ey + H1/2 + 400) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, ey);
                }
            }
        } else if (sx <= ex) {
            if (sy < ey) {
                // The start's height crosses the end's box or passes it by 400 or less, so the
                // wire turns off before the box and goes under it.
                if (sy + H2/2 + 400 >= ey) {
                    // Half way between the start and the box's left edge, ex - W2: sx = 1000, ex =
                    // 4000 and W2 = 1000 give 2500 - 500 = 2000.
                    Horizontal((sx + ex)/2 - W2/2, sy);
                    Vertical((sx + ex)/2 - W2/2, ey - H2/2 - 400);
                    Horizontal(ex + 400, ey - H2/2 - 400);
                    Vertical(ex + 400, ey);
                } else if (sy + H2/2 + 400 < ey) {
                    Horizontal(ex + 400, sy);
                    Vertical(ex + 400, ey);
                }
            } else if (sy == ey) {
                Horizontal((sx + ex)/2 - W2/2, sy);
                Vertical((sx + ex)/2 - W2/2, ey - H2/2 - 400);
                Horizontal(ex + 400, ey - H2/2 - 400);
                Vertical(ex + 400, ey);
            } else if (sy > ey) {
                if (sy > ey + H2/2 + 400) {
                    Horizontal(ex + 400, sy);
                    Vertical(ex + 400, ey);
                } else if (sy <= ey + H2/2 + 400) {
                    // The start is above the end but not clear of its box, so the way round goes
                    // over the top.
                    Horizontal((sx + ex)/2 - W2/2, sy);
                    Vertical((sx + ex)/2 - W2/2, ey + H2/2 + 400);
                    Horizontal(ex + 400, ey + H2/2 + 400);
                    Vertical(ex + 400, ey);
                }
            }
        }
        break;
    case Route(WireExitSide::Right, WireExitSide::Left):
    {
        // Right out of the start, up or down to y, across to the left of the end and into it.
        const auto acrossAt = [&](double y) {
            Horizontal(sx + 400, sy);
            Vertical(sx + 400, y);
            Horizontal(ex - 400, y);
            Vertical(ex - 400, ey);
        };
        // Under whichever of the two reaches lower.
        const auto underBoth = [&] {
            // The test is the comparison of the lower edges, sy - H1/2 and ey - H2/2, with the
            // terms moved over. For sy = 0, H1 = 1000, ey = 200 and H2 = 600 the edges are -500
            // and -100, so the run lies at -900.
            if (sy + H2/2 <= ey + H1/2) {
                acrossAt(sy - H1/2 - 400);
            } else if (sy + H2/2 > ey + H1/2) {
                acrossAt(ey - H2/2 - 400);
            }
        };
        // The end straight above or below the start: the wire passes around the start or the end.
        const auto aroundOneColumn = [&] {
            if (sy <= ey + H1/2 + H2/2) {
                if (W1 > W2) {
                    Horizontal(sx + W2 + 400, sy);
                    Vertical(sx + W2 + 400, ey - H2/2 - 400);
                    Horizontal(ex - 400, ey - H2/2 - 400);
                    Vertical(ex - 400, ey);
                } else if (W1 <= W2) {
                    Horizontal(sx + 400, sy);
                    Vertical(sx + 400, sy + H1/2 + 400);
                    Horizontal(sx - W1 - 400, sy + H1/2 + 400);
                    Vertical(sx - W1 - 400, ey);
                }
            } else if (sy > ey + H1/2 + H2/2) {
                // The boxes are apart in height, and the run lies in the middle between the
                // start's lower edge and the end's upper edge.
                acrossAt((sy + ey)/2 - H1/4 + H2/4);
            }
        };
        if (sx > ex) {
            if (sy < ey) {
                if (sy + H1 >= ey) {
                    // Compares the upper edges to find the higher box, so that the run across
                    // clears both by at least 400.
                    if (sy + H1/2 <= ey + H2/2) {
                        acrossAt(ey + H2/2 + 400);
                    } else if (sy + H1/2 > ey + H2/2) {
                        acrossAt(sy + H1/2 + 400);
                    }
                } else if (sy + H1 < ey) {
                    acrossAt((sy + ey)/2 - H1/4 + H2/4);
                }
            } else if (sy == ey) {
                underBoth();
            } else if (sy > ey) {
                if (sy > ey + H1) {
                    acrossAt((sy + ey)/2 - H1/4 + H2/4);
                } else if (sy <= ey + H1) {
                    underBoth();
                }
            }
        } else if (sx == ex) {
            if (NearlyEqual(sy, ey)) {
                // one straight segment
            } else if (!NearlyEqual(sy, ey)) {
                aroundOneColumn();
            }
        } else if (sx < ex) {
            if (NearlyEqual(sy, ey)) {
                // one straight segment
            } else if (!NearlyEqual(sy, ey)) {
                // An end only a hair to the right counts as straight above or below; a step half
                // way would squeeze its column between two nearly equal x values.
                if (NearlyEqual(sx, ex)) {
                    aroundOneColumn();
                } else if (!NearlyEqual(sx, ex)) {
                    // The end lies ahead, so the wire steps at half the distance whatever the box
                    // sizes are, and without the 400 clearance.
                    Horizontal((sx + ex)/2, sy);
                    Vertical((sx + ex)/2, ey);
                }
            }
        }
        break;
    }
    case Route(WireExitSide::Left, WireExitSide::Top):
        if (sx > ex) {
            if (sy >= ey + 400) {
                Horizontal(ex, sy);
            } else if (sy < ey + 400) {
                // Too little drop for one corner, so the wire climbs between the start and the
                // end's right edge, ex + W2/2, and enters from above.
                Horizontal((sx + ex)/2 + W2/4, sy);
                Vertical((sx + ex)/2 + W2/4, ey + 400);
                Horizontal(ex, ey + 400);
            }
        } else if (sx <= ex) {
            if (sx + W2 <= ex) {
                if (sy <= ey) {
                    if (sy + H1/2 <= ey) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sy + H1/2 > ey) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                } else if (sy > ey) {
                    // A run between the start's lower edge and the end needs a gap of at least 800
                    // to keep 400 on each side. With ey = 1000 and H1 = 1000 the limit is 2300; sy
                    // = 3000 gives a run at 2000 - 250 = 1750.
                    if (sy >= ey + H1/2 + 800) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, (sy + ey)/2 - H1/4);
                        Horizontal(ex, (sy + ey)/2 - H1/4);
                    } else if (sy < ey + H1/2 + 800) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                }
            } else if (sx + W2 > ex) {
                if (sy <= ey) {
                    if (sy + H1/2 <= ey) {
                        // Reached only if sx > ex - W2, so this column is always more than 400
                        // left of the start.
                        Horizontal(ex - W2 - 400, sy);
                        Vertical(ex - W2 - 400, ey + 400);
                        Horizontal(ex, ey + 400);
                    } else if (sy + H1/2 > ey) {
                        Horizontal(ex - W2 - 400, sy);
                        Vertical(ex - W2 - 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                } else if (sy > ey) {
                    if (sy >= ey + H1/2 + 800) {
                        Horizontal(ex - W2 - 400, sy);
                        Vertical(ex - W2 - 400, (sy + ey)/2 - H1/4);
                        Horizontal(ex, (sy + ey)/2 - H1/4);
                    } else if (sy < ey + H1/2 + 800) {
                        Horizontal(ex - W2 - 400, sy);
                        Vertical(ex - W2 - 400, sy + H1/2 + 400);
                        Horizontal(ex, sy + H1/2 + 400);
                    }
                }
            }
        }
        break;
    case Route(WireExitSide::Left, WireExitSide::Bottom):
        if (sx > ex) {
            if (sy > ey) {
                // A start above the end's box and within its right half cannot drop on its right,
                // so the wire passes over to the left side. Further out, the column lies midway
                // between the start and the box's right edge.
                if (sx <= ex + W2/2) {
                    Horizontal(ex - W2/2 - 400, sy);
                    Vertical(ex - W2/2 - 400, ey - 400);
                    Horizontal(ex, ey - 400);
                } else if (sx > ex + W2/2) {
                    Horizontal((sx + ex)/2 + W2/4, sy);
                    Vertical((sx + ex)/2 + W2/4, ey - 400);
                    Horizontal(ex, ey - 400);
                }
            } else if (sy <= ey) {
                Horizontal(ex, sy);
            }
        } else if (sx <= ex) {
            // Asks whether a column at sx - 400 stays left of the end's box. With sx = 0, ex = 500
            // and W2 = 2000 it would be at -400, inside the edge at -500, so the other branch
            // places it at 500 - 1000 - 400 = -900.
            if (sx + W2/2 < ex + 400) {
                if (sy < ey) {
                    if (sy + H1/2 <= ey) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, (sy + ey)/2 + H1/4);
                        Horizontal(ex, (sy + ey)/2 + H1/4);
                    } else if (sy + H1/2 > ey) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, sy - H1/2 - 400);
                        Horizontal(ex, sy - H1/2 - 400);
                    }
                } else if (sy >= ey) {
                    if (sy <= ey + H1/2) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, sy - H1/2 - 400);
                        Horizontal(ex, sy - H1/2 - 400);
                    } else if (sy > ey + H1/2) {
                        Horizontal(sx - 400, sy);
                        Vertical(sx - 400, ey - 400);
                        Horizontal(ex, ey - 400);
                    }
                }
            } else if (sx + W2/2 >= ex + 400) {
                if (sy < ey) {
                    if (sy + H1/2 <= ey) {
                        Horizontal(ex - W2/2 - 400, sy);
                        Vertical(ex - W2/2 - 400, (sy + ey)/2 + H1/4);
                        Horizontal(ex, (sy + ey)/2 + H1/4);
                    } else if (sy + H1/2 > ey) {
                        Horizontal(ex - W2/2 - 400, sy);
                        Vertical(ex - W2/2 - 400, sy - H1/2 - 400);
                        Horizontal(ex, sy - H1/2 - 400);
                    }
                } else if (sy >= ey) {
                    if (sy <= ey + H1/2) {
                        Horizontal(ex - W2/2 - 400, sy);
                        Vertical(ex - W2/2 - 400, sy - H1/2 - 400);
                        Horizontal(ex, sy - H1/2 - 400);
                    } else if (sy > ey + H1/2) {
                        Horizontal(ex - W2/2 - 400, sy);
                        Vertical(ex - W2/2 - 400, ey - 400);
                        Horizontal(ex, ey - 400);
                    }
                }
            }
        }
        break;
    case Route(WireExitSide::Left, WireExitSide::Right):
        if (sx > ex) {
            // Equal heights give a straight wire only here, with the end to the left. An end at
            // the same x or to the right always takes a way round below.
            if (NearlyEqual(sy, ey)) {
                // one straight segment
            } else if (!NearlyEqual(sy, ey)) {
                Horizontal((sx + ex)/2, sy);
                Vertical((sx + ex)/2, ey);
            }
        } else if (sx <= ex) {
            // Left out of the start, up or down to y, across to the right of the end and into it.
            const auto acrossAt = [&](double y) {
                Horizontal(sx - 400, sy);
                Vertical(sx - 400, y);
                Horizontal(ex + 400, y);
                Vertical(ex + 400, ey);
            };
            // Under whichever of the two reaches lower.
            const auto underBoth = [&] {
                // The lower edges compared once more; if they are level, the end's edge is used,
                // which gives the same height.
                if (sy + H2/2 >= ey + H1/2) {
                    acrossAt(ey - H2/2 - 400);
                } else if (sy + H2/2 < ey + H1/2) {
                    acrossAt(sy - H1/2 - 400);
                }
            };
            if (sy > ey) {
                // Beyond half of both heights the boxes no longer overlap in y, and the wire can
                // cross between them instead of going round both.
                if (sy > ey + H1/2 + H2/2) {
                    acrossAt((sy + ey)/2 - H1/4 + H2/4);
                } else if (sy <= ey + H1/2 + H2/2) {
                    underBoth();
                }
            } else if (sy == ey) {
                underBoth();
            } else if (sy < ey) {
                if (sy + H1/2 + H2/2 >= ey) {
                    if (sy + H1/2 >= ey + H2/2) {
                        acrossAt(sy + H1/2 + 400);
                    } else if (sy + H1/2 < ey + H2/2) {
                        acrossAt(ey + H2/2 + 400);
                    }
                } else if (sy + H1/2 + H2/2 < ey) {
                    // The signs are swapped because the end is now the upper box: this is the
                    // middle between the start's upper edge and the end's lower edge. With sy = 0,
                    // ey = 4000, H1 = 1000 and H2 = 2000 it is 2000 + 250 - 500 = 1750.
                    acrossAt((sy + ey)/2 + H1/4 - H2/4);
                }
            }
        }
        break;
    case Route(WireExitSide::Left, WireExitSide::Left):
        if (sx > ex) {
            if (sy < ey) {
                if (sy + H2/2 + 400 > ey) {
                    // Half way between the start and the end's right edge, ex + W2, so the wire
                    // turns off before it meets the box and then passes under it.
                    Horizontal((sx + ex)/2 + W2/2, sy);
                    Vertical((sx + ex)/2 + W2/2, ey - H2/2 - 400);
                    Horizontal(ex - 400, ey - H2/2 - 400);
                    Vertical(ex - 400, ey);
                } else if (sy + H2/2 + 400 <= ey) {
                    Horizontal(ex - 400, sy);
                    Vertical(ex - 400, ey);
                }
            } else if (sy == ey) {
                Horizontal((sx + ex)/2 + W2/2, sy);
                Vertical((sx + ex)/2 + W2/2, ey - H2/2 - 400);
                Horizontal(ex - 400, ey - H2/2 - 400);
                Vertical(ex - 400, ey);
            } else if (sy > ey) {
                // A start at least 400 above the end's box can cross over it at its own height; a
                // lower one has to climb first.
                if (sy >= ey + H2/2 + 400) {
                    Horizontal(ex - 400, sy);
                    Vertical(ex - 400, ey);
                } else if (sy < ey + H2/2 + 400) {
                    Horizontal((sx + ex)/2 + W2/2, sy);
                    Vertical((sx + ex)/2 + W2/2, ey + H2/2 + 400);
                    Horizontal(ex - 400, ey + H2/2 + 400);
                    Vertical(ex - 400, ey);
                }
            }
        } else if (sx <= ex) {
            if (sy < ey) {
                if (sy + H1/2 + 400 <= ey) {
                    Horizontal(sx - 400, sy);
                    Vertical(sx - 400, ey);
                } else if (sy + H1/2 + 400 > ey) {
                    Horizontal(sx - 400, sy);
                    Vertical(sx - 400, sy + H1/2 + 400);
                    // Having gone over its own box, the wire comes back to the end's height in the
                    // middle between the box's right edge, sx + W1, and the end.
                    Horizontal((sx + ex)/2 + W1/2, sy + H1/2 + 400);
                    Vertical((sx + ex)/2 + W1/2, ey);
                }
            } else if (sy >= ey) {
                // Equal heights belong to this branch, so the wire then goes under the start's
                // box.
                if (sy < ey + H1/2 + 400) {
                    Horizontal(sx - 400, sy);
                    Vertical(sx - 400, sy - H1/2 - 400);
                    Horizontal((sx + ex)/2 + W1/2, sy - H1/2 - 400);
                    Vertical((sx + ex)/2 + W1/2, ey);
                } else if (sy >= ey + H1/2 + 400) {
                    Horizontal(sx - 400, sy);
                    Vertical(sx - 400, ey);
                }
            }
        }
        break;
    default: break;
    }
}

} // namespace

// A path has its start and end as first and last point even if no corner is added. The sides and
// rectangles matter only for a wire type other than 0, and type 0 is a single straight segment.
WirePath BuildWirePath(const skPoint& start, const skPoint& end, int wireType, int startSide, int endSide,
                       const skRect& startRect, const skRect& endRect)
{
    WirePath path;
    path.points.push_back(start);
    // A side outside 0 to 3 gives a straight wire instead of a wrong route, since the route number
    // is unique only within that range.
    const bool sidesKnown = startSide >= 0 && startSide <= 3 && endSide >= 0 && endSide <= 3;
    if (wireType != 0 && sidesKnown) {
        Corners corners(path);
        // Only the sizes of the rectangles are used, and the absolute value allows for corners
        // given in either order. The position comes from the end points alone.
        AddCorners(corners, startSide, endSide, start.x, start.y, end.x, end.y, std::fabs(startRect.x2 - startRect.x1),
                   std::fabs(startRect.y2 - startRect.y1), std::fabs(endRect.x2 - endRect.x1),
                   std::fabs(endRect.y2 - endRect.y1));
    }
    path.points.push_back(end);
    return path;
}

// Tests the point against the object's bounds, left and right before bottom and top, so a point
// beyond a corner counts as left or right. A missing object or point gives Right.
int ClassifyWireExitSide(const skPrimitive* object, const skPoint* point)
{
    if (!object || !point)
        return WireExitSide::Right;
    skRect b;
    object->GetBoundsRect(b);
    const double x = point->x, y = point->y;
    // A point exactly on the left edge counts as outside it, and the right and lower edges are
    // treated alike, so a connection point on the outline gets that edge's side.
    if (b.x1 >= x)
        return WireExitSide::Left;
    if (x >= b.x2)
        return WireExitSide::Right;
    if (b.y1 >= y)
        return WireExitSide::Bottom;
    if (y > b.y2)
        return WireExitSide::Top;
    // A point inside goes to the nearer of the lower and upper edges, never to left or right. In
    // bounds from y = 0 to 600, y = 100 gives Bottom because 500 > 100, and the exact middle gives
    // Top.
    return b.y2 - y > y - b.y1 ? WireExitSide::Bottom : WireExitSide::Top;
}

// A free wire end has no bounds to test, so its side comes from its position relative to the
// reference point. With an object the reference is ignored.
int ClassifyWireExitSideAt(const skPrimitive* object, const skPoint& point, const skPoint& reference)
{
    if (object)
        return ClassifyWireExitSide(object, &point);
    // The reference lies to the left, so the wire leaves towards it; the last return does the same
    // for a reference to the right.
    if (point.x > reference.x)
        return WireExitSide::Left;
    if (NearlyEqual(reference.x, point.x))
        return point.y < reference.y ? WireExitSide::Bottom : WireExitSide::Top;
    return WireExitSide::Right;
}
