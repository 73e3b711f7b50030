#include "app/startmenu/StartWizardAnswers.h"

WizardOutline MakeWizardOutline(int shape, const std::array<double, 6>& s)
{
    const double w1 = s[0], w2 = s[1], w3 = s[2], d1 = s[3], d2 = s[4], d3 = s[5];
    const double wt = w1 + w2 + w3;
    WizardOutline out;
    switch (shape) {
    case StartWizardAnswers::UShape:
        out.points = {{0, 0}, {wt, 0}, {wt, d1 - d2 + d3}, {wt - w3, d1 - d2 + d3}, {wt - w3, d1 - d2},
                      {w1, d1 - d2}, {w1, d1}, {0, d1}};
        out.width = wt;
        out.height = d3 < d2 ? d1 : d1 - d2 + d3;
        break;
    case StartWizardAnswers::DShape:
        out.points = {{0, 0}, {wt, 0}, {wt, d1 + d2 - d3}, {wt - w3, d1 + d2}, {w1, d1 + d2}, {0, d1}};
        out.width = wt;
        out.height = d1 + d2;
        break;
    case StartWizardAnswers::LShape:
    {
        // The L shape's sizes are W1, W2, D1, D2 in the first four places.
        const double lw1 = s[0], lw2 = s[1], ld1 = s[2], ld2 = s[3];
        out.points = {{0, 0}, {lw1 + lw2, 0}, {lw1 + lw2, ld1}, {lw1, ld1}, {lw1, ld1 + ld2}, {0, ld1 + ld2}};
        out.width = lw1 + lw2;
        out.height = ld1 + ld2;
        break;
    }
    case StartWizardAnswers::TShape:
        out.points = {{0, 0}, {wt, 0}, {wt, d1 + d2 - d3}, {wt - w3, d1 + d2 - d3}, {wt - w3, d1 + d2},
                      {w1, d1 + d2}, {w1, d1}, {0, d1}};
        out.width = wt;
        out.height = d1 + d2;
        break;
    default:
        // The rectangle's sizes are W and D in the first two places.
        out.points = {{0, 0}, {s[0], 0}, {s[0], s[1]}, {0, s[1]}};
        out.width = s[0];
        out.height = s[1];
        break;
    }
    return out;
}

std::array<skMatrix2D, 3> MakeWizardOrientations(double b, double h)
{
    return {
        skMatrix2D(-1, 0, 0, -1, b, h), // down: (B - x, H - y)
        skMatrix2D(0, 1, -1, 0, h, 0),  // left: (H - y, x)
        skMatrix2D(0, -1, 1, 0, 0, b),  // right: (y, B - x)
    };
}

skMatrix2D WizardOrientationTransform(int orientation, double width, double height)
{
    if (orientation < StartWizardAnswers::Down || orientation > StartWizardAnswers::Right)
        return {};
    return MakeWizardOrientations(width, height)[orientation - 1];
}
