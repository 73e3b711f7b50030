#pragma once
// One piece the user has placed on the arrange page, kept in the wizard data.

#include <QString>

namespace carvelle {

struct CVector2d
{
    double x = 0.0;
    double y = 0.0;
};

struct PlacedPart
{
    int onFloor = 0;     // 1 when the bottom height is 0
    int freeTop = 1;     // 0 while another piece is stacked on it
    int objectHandle = -1; // engine object, renewed whenever a page reloads the pieces
    CVector2d position;  // x = left edge, y = bottom height (model units)
    CVector2d size;      // width and height used for stacking
    QString modelPath;
    QString dataPath;    // the piece's configuration file (.dat)
};

} // namespace carvelle
