// What the start wizard's pages answer and the floor outline the answers describe: the five
// shapes drawn counter-clockwise from the origin and turned to the chosen orientation.
#pragma once

#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"

#include <array>
#include <vector>

struct StartWizardAnswers
{
    enum Shape { Rectangle, UShape, DShape, LShape, TShape, ShapeCount };
    enum Orientation { Up, Down, Left, Right, OrientationCount };

    int shape = Rectangle;
    int orientation = Up;
    // In the order of the size page's edits: W1, W2, W3, D1, D2, D3 (the rectangle W, D; the L
    // shape W1, W2, D1, D2).
    std::array<double, 6> sizes{};
    int inner = 0;
};

struct WizardOutline
{
    std::vector<skPoint> points; // counter-clockwise from the origin, untransformed
    double width = 0.0;          // bounding width and height before the orientation
    double height = 0.0;
};

// The shape's outline from the six sizes; an unknown shape is the rectangle.
WizardOutline MakeWizardOutline(int shape, const std::array<double, 6>& sizes);

// The down, left and right transforms of a bounding width and height (up is the identity).
std::array<skMatrix2D, 3> MakeWizardOrientations(double width, double height);

// The transform of one orientation (identity for up and unknown values).
skMatrix2D WizardOrientationTransform(int orientation, double width, double height);
