// The changes that the property dialogs and the line palette make to the
// selected drawing objects of one class: every live selected member of the
// class is replaced by a clone with the flagged values set, in the undo step
// the caller opened (skPrimitiveList::ReplaceSelectedWithChanged).
#pragma once

#include "elements/dimension/skDimension.h"
#include "elements/image/skImage.h"
#include "elements/leader/skLeader.h"
#include "elements/string/skString.h"
#include "elements/wall/skWallAttr.h"
#include "platform/gdi/Color.h"

#include <cstdint>

class skPolygon;
class skPolyline;
class skPrimitiveList;

// A pen: line style, line width and colour, each set when its flag is.
struct skPenChange
{
    bool setLineStyle = false;
    std::uint8_t lineStyle = 0;
    bool setLineWidth = false;
    std::uint8_t lineWidth = 0;
    bool setLineColor = false;
    platform::gdi::COLORREF lineColor = 0;
};

// Lines: the pen, then the marks at both ends.
struct skLineChange
{
    skPenChange pen;
    bool setStartStyle = false;
    std::uint8_t startStyle = 0;
    bool setStartSize = false;
    float startSize = 0.0f;
    bool setEndStyle = false;
    std::uint8_t endStyle = 0;
    bool setEndSize = false;
    float endSize = 0.0f;
};

// Polygons: the pen and the hatch.
struct skPolygonChange
{
    skPenChange pen;
    bool setHatchStyle = false;
    std::uint8_t hatchStyle = 0;
    bool setHatchWidth = false;
    std::uint8_t hatchWidth = 0;
    bool setHatchColor = false;
    platform::gdi::COLORREF hatchColor = 0;
};

// Ellipses: the pen, the hatch style and colour, and the size.
struct skEllipseChange
{
    skPolygonChange shape; // the hatch width is not used
    bool setWidth = false;
    double width = 0.0;
    bool setHeight = false;
    double height = 0.0;
};

// The flagged values into one line.
void ApplyLineChange(skPolyline& line, const skLineChange& change);
// Lines are polylines that are neither walls nor polygons (lines, wires, leaders, tracks).
void ApplyLineChangeToSelected(skPrimitiveList& list, const skLineChange& change);
// The flagged values into one polygon.
void ApplyPolygonChange(skPolygon& polygon, const skPolygonChange& change);
// Polygons other than floors and pillars.
void ApplyPolygonChangeToSelected(skPrimitiveList& list, const skPolygonChange& change);
void ApplyEllipseChangeToSelected(skPrimitiveList& list, const skEllipseChange& change);
void ApplyWallChangeToSelected(skPrimitiveList& list, const skWallAttrEx& change);
void ApplyStringChangeToSelected(skPrimitiveList& list, const skStringChange& change);
void ApplyDimensionChangeToSelected(skPrimitiveList& list, const skDimensionChange& change);
void ApplyImageChangeToSelected(skPrimitiveList& list, const skImageChange& change);
// The leader's bounds are recomputed after its change.
void ApplyLeaderChangeToSelected(skPrimitiveList& list, const skLeaderChange& change);
// The line palette: the pen of the selected lines and polygons (nothing
// happens when no flag is set).
void ApplyPenToSelected(skPrimitiveList& list, const skPenChange& pen);
