// A point of the plan, or a direction when taken as a vector, in millimetres.
#pragma once

struct skPoint
{
    double x = 0.0;
    double y = 0.0;

    skPoint() = default;
    skPoint(double px, double py) : x(px), y(py) {}
};
