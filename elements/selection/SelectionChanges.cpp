/*
 * Edits the selected objects of one class by way of clones, so that a property change never
 * touches the original object. Each function for the selection picks a class, in some cases a
 * filter, and an edit, and passes them to changeSelected. That helper gives the list two
 * callbacks, one that accepts objects and one that alters the clone of an accepted object. The
 * functions for a single line or polygon do the edit itself and serve as the second callback's
 * body.
 */
#include "elements/selection/SelectionChanges.h"

#include "core/skPrimitiveList.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/polygon/skPolygon.h"
#include "elements/wall/skWall.h"

namespace {

// Replaces every live selected T for which takes answers true by a clone changed by change.
template <class T, class Takes, class Change>
void changeSelected(skPrimitiveList& list, Takes takes, Change change)
{
    // The static_cast in the second callback relies on the first one: only objects that passed the
    // dynamic_cast to T are cloned, and a clone has its original's class. Both lambdas capture by
    // reference, so they are valid only while this call runs.
    list.ReplaceSelectedWithChanged(
        [&](const skPrimitive& object) {
            const T* typed = dynamic_cast<const T*>(&object);
            return typed && takes(*typed);
        },
        [&](skPrimitive& copy) { change(static_cast<T&>(copy)); });
}

template <class T, class Change>
void changeSelected(skPrimitiveList& list, Change change)
{
    changeSelected<T>(list, [](const T&) { return true; }, change);
}

// Lines: neither walls nor polygons.
bool isLine(const skPolyline& line)
{
    // A dynamic_cast to skPolyline also succeeds for derived classes, so these have to be ruled
    // out explicitly.
    return !dynamic_cast<const skWall*>(&line) && !dynamic_cast<const skPolygon*>(&line);
}

// Polygons other than floors and pillars, which have dialogs of their own.
bool isPlainPolygon(const skPolygon& polygon)
{
    // The two classes are tested by name, which needs neither of their headers; a polygon of
    // another class passes.
    return !skPrimitiveList::IsA(&polygon, "skFloor") && !skPrimitiveList::IsA(&polygon, "skPillar");
}

void applyPen(skPolyline& line, const skPenChange& pen)
{
    if (pen.setLineStyle)
        line.SetLineStyle(pen.lineStyle);
    if (pen.setLineWidth)
        line.SetLineWidth(pen.lineWidth);
    if (pen.setLineColor)
        line.SetLineColor(pen.lineColor);
}

} // namespace

void ApplyPolygonChange(skPolygon& polygon, const skPolygonChange& c)
{
    // Line style and width come first with their flags after them, while from the line colour on
    // each flag precedes its value. Flags and byte values convert to each other silently, so a
    // swapped pair would still compile.
    polygon.ApplyPenHatchChange(c.pen.lineStyle, c.pen.lineWidth, c.pen.setLineStyle, c.pen.setLineWidth,
                                c.pen.setLineColor, c.pen.lineColor, c.setHatchStyle, c.hatchStyle, c.setHatchWidth,
                                c.hatchWidth, c.setHatchColor, c.hatchColor);
}

void ApplyLineChange(skPolyline& line, const skLineChange& change)
{
    applyPen(line, change.pen);
    line.SetLineEnds(&change.startStyle, change.setStartStyle, &change.startSize, change.setStartSize,
                     &change.endStyle, change.setEndStyle, &change.endSize, change.setEndSize);
}

void ApplyLineChangeToSelected(skPrimitiveList& list, const skLineChange& change)
{
    changeSelected<skPolyline>(list, isLine, [&](skPolyline& line) { ApplyLineChange(line, change); });
}

void ApplyPolygonChangeToSelected(skPrimitiveList& list, const skPolygonChange& change)
{
    changeSelected<skPolygon>(list, isPlainPolygon, [&](skPolygon& polygon) { ApplyPolygonChange(polygon, change); });
}

void ApplyEllipseChangeToSelected(skPrimitiveList& list, const skEllipseChange& change)
{
    const skPolygonChange& s = change.shape;
    changeSelected<skEllipse>(list, [&](skEllipse& ellipse) {
        // Here each flag precedes its value, unlike in ApplyPolygonChange, and no hatch width is
        // passed on.
        ellipse.ApplyAttrChange(s.pen.setLineStyle, s.pen.lineStyle, s.pen.setLineWidth, s.pen.lineWidth,
                                s.pen.setLineColor, s.pen.lineColor, s.setHatchStyle, s.hatchStyle, s.setHatchColor,
                                s.hatchColor, change.setWidth, change.width, change.setHeight, change.height);
    });
}

void ApplyWallChangeToSelected(skPrimitiveList& list, const skWallAttrEx& change)
{
    // The batch has to be a named local: it then spans all the wall replacements below and ends
    // when the function returns.
    const skWall::ReplaceBatch batch(list);
    changeSelected<skWall>(list, [&](skWall& wall) { wall.ApplyAttrChange(change); });
}

void ApplyStringChangeToSelected(skPrimitiveList& list, const skStringChange& change)
{
    changeSelected<skString>(list, [&](skString& text) { text.ApplyAttrChange(change); });
}

void ApplyDimensionChangeToSelected(skPrimitiveList& list, const skDimensionChange& change)
{
    changeSelected<skDimension>(list, [&](skDimension& dimension) { dimension.ApplyAttrChange(change); });
}

void ApplyImageChangeToSelected(skPrimitiveList& list, const skImageChange& change)
{
    changeSelected<skImage>(list, [&](skImage& image) { image.ApplyAttrChange(change); });
}

void ApplyLeaderChangeToSelected(skPrimitiveList& list, const skLeaderChange& change)
{
    changeSelected<skLeader>(list, [&](skLeader& leader) {
        leader.ApplyAttrChange(change);
        skRect bounds;
        // The bounds come from the leader as already changed, so this must follow ApplyAttrChange.
        leader.CalcBounds(bounds, nullptr);
        leader.SetBounds(bounds);
    });
}

void ApplyPenToSelected(skPrimitiveList& list, const skPenChange& pen)
{
    // Without this return a pen with no flag set would still replace each matching object by an
    // unchanged clone.
    if (!pen.setLineStyle && !pen.setLineWidth && !pen.setLineColor)
        return;
    changeSelected<skPolyline>(
        list,
        [](const skPolyline& line) {
            // Polygons are tested first because isLine rejects them all; the other polylines still
            // go through isLine, which keeps walls out.
            const auto* polygon = dynamic_cast<const skPolygon*>(&line);
            return polygon ? isPlainPolygon(*polygon) : isLine(line);
        },
        [&](skPolyline& line) {
            // The initializer fills only the pen member, so the hatch flags keep their default
            // false and the hatch is left as it is.
            if (auto* polygon = dynamic_cast<skPolygon*>(&line))
                ApplyPolygonChange(*polygon, skPolygonChange{pen});
            else
                applyPen(line, pen);
        });
}
