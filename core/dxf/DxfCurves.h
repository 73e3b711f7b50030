// The points that stand for DXF curves in the plan: arcs and circles at 64
// segments a turn, polyline bulges as arcs.
#pragma once

#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"

#include <numbers>
#include <vector>

constexpr double kToRadians = std::numbers::pi / 180.0;

// Counter-clockwise from start to end (degrees), both ends included. Whole
// turns are taken off; a sweep stays within one turn; nothing for values that
// are not finite or a radius below zero.
std::vector<skPoint> SampleArc(const skPoint& center, double radius, double startDegrees, double endDegrees);
// A full turn from angle 0, 65 points, the last equal to the first.
std::vector<skPoint> SampleCircle(const skPoint& center, double radius);
// An arc or a circle kept as what makes its points rather than the points: the samples of
// SampleArc (or SampleCircle when whole) each mapped by transform. A drawing of many curves
// holds a few doubles for each instead of up to 65 points.
struct SampledCurve
{
    skPoint center;
    double radius = 0.0;
    double startDegrees = 0.0;
    double endDegrees = 0.0;
    bool whole = false;
    skMatrix2D transform;

    // The number of points AppendPoints adds, without making them.
    std::size_t Count() const;
    void AppendPoints(std::vector<skPoint>& out) const;
};

// The points after from up to and including to of a polyline segment with a
// bulge (the tangent of a quarter of its included angle, negative clockwise).
void AppendBulgeSegment(std::vector<skPoint>& points, const skPoint& from, const skPoint& to, double bulge);
