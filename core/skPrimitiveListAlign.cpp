// Aligning the selection to its primary object and packing it side by side.
// Position-locked members and wires connected at an end keep their places.
#include "core/skPrimitiveList.h"

#include "core/controlpoint/WireLink.h"
#include "core/skPrimitive.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using AlignCopy = std::function<skPrimitive*(skPrimitive& object, const skRect& reference)>;

// AsWire gives null for an object that is no wire, so for those the position lock alone decides.
bool staysInPlace(const skPrimitive* object)
{
    const IWireLink* wire = WireLinks::AsWire(object);
    return object->IsPositionLocked() || (wire && wire->IsEndConnected());
}

// Works on its own copy, so the rectangle held by the object is not changed.
skRect normalized(skRect r)
{
    r.Normalize();
    return r;
}

// Replaces each selected, live and movable member by an aligned copy. The primary is the anchor
// and is left out; without a primary nothing happens.
void alignSelected(skPrimitiveList& list, const AlignCopy& copyAligned)
{
    const skPrimitive* primary = list.GetPrimarySelected();
    if (!primary)
        return;
    // The reference is read once before the walk, so all members align to the same rectangle.
    skRect reference;
    primary->GetAlignRect(reference);
    reference = normalized(reference);
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        if (object == primary || !object->IsSelected() || !list.IsLive(object) || staysInPlace(object))
            return;
        // A null copy means no replacement, and the member stays as it is.
        if (skPrimitive* copy = copyAligned(*object, reference))
            list.ReplaceAt(at, object, copy);
    });
}

// One candidate with its list position and a snapshot of its normalized bounds. The snapshot
// serves both the sorting and the running edge.
struct ArrangeEntry
{
    POSITION position;
    skPrimitive* object;
    skRect bounds;
};

bool sameBounds(const skRect& a, const skRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Packs the selection in the order of compare, each following object placed
// by place at the running edge, which advance moves on by the object's size.
void arrangeSelected(skPrimitiveList& list, int (*compare)(const skRect&, const skRect&),
                     double (*startEdge)(const skRect&), skPrimitive* (*place)(skPrimitive&, double),
                     double (*advance)(double, const skRect&))
{
    std::vector<ArrangeEntry> entries;
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        if (object->IsSelected() && list.IsLive(object) && !staysInPlace(object))
            entries.push_back({at, object, normalized(object->m_bounds)});
    });
    // An empty selection must end here, since the start edge is read from the first entry.
    if (entries.empty())
        return;
    // Equal bounds keep the list order: the comparisons never answer "equal".
    std::stable_sort(entries.begin(), entries.end(), [&](const ArrangeEntry& a, const ArrangeEntry& b) {
        return !sameBounds(a.bounds, b.bounds) && compare(a.bounds, b.bounds) < 0;
    });
    // The first object in sorted order is not moved; its far side is where the second one begins.
    double edge = startEdge(entries.front().bounds);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const ArrangeEntry& entry = entries[i];
        if (skPrimitive* copy = place(*entry.object, edge))
            list.ReplaceAt(entry.position, entry.object, copy);
        // The edge moves on even when place gave no copy, so the room of an object that stayed put
        // is still left free.
        edge = advance(edge, entry.bounds);
    }
}

// -1 when a comes first on the key, 1 when b does, 0 on a tie.
int order(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

void skPrimitiveList::AlignSelectedLeft()
{
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignLeft(r.x1); });
}

void skPrimitiveList::AlignSelectedCenterX()
{
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignCenterX((r.x1 + r.x2) / 2.0); });
}

void skPrimitiveList::AlignSelectedRight()
{
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignRight(r.x2); });
}

void skPrimitiveList::AlignSelectedTop()
{
    // The y axis grows upwards here: the top is y2 and the bottom is y1.
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignTop(r.y2); });
}

void skPrimitiveList::AlignSelectedCenterY()
{
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignCenterY((r.y1 + r.y2) / 2.0); });
}

void skPrimitiveList::AlignSelectedBottom()
{
    alignSelected(*this, [](skPrimitive& o, const skRect& r) { return o.CopyAlignBottom(r.y1); });
}

// Left edge first, then right edge, then the two y values. Of two objects starting at x 0, one
// ending at 5 comes before one ending at 8.
int skPrimitiveList::CompareLeftToRight(const skRect& a, const skRect& b)
{
    for (const int c : {order(a.x1, b.x1), order(a.x2, b.x2), order(a.y2, b.y2), order(a.y1, b.y1)})
        if (c != 0)
            return c;
    return 1;
}

// The y operands are swapped so that the higher object comes first: tops at 20 and 10 give
// order(10, 20), which is -1 for the one at 20.
int skPrimitiveList::CompareTopToBottom(const skRect& a, const skRect& b)
{
    for (const int c : {order(b.y2, a.y2), order(b.y1, a.y1), order(a.x1, b.x1), order(a.x2, b.x2)})
        if (c != 0)
            return c;
    // Equal rectangles answer -1 both ways round, which is no valid ordering for a sort;
    // arrangeSelected therefore tests sameBounds before it asks.
    return -1;
}

void skPrimitiveList::ArrangeSelectedLeftToRight()
{
    // With the first object ending at x 10 and the next 4 wide, that one starts at 10 and the
    // third at 14.
    arrangeSelected(
        *this, &CompareLeftToRight, [](const skRect& first) { return first.x2; },
        [](skPrimitive& o, double x) { return o.CopyAlignLeft(x); },
        [](double x, const skRect& r) { return x + std::fabs(r.x2 - r.x1); });
}

void skPrimitiveList::ArrangeSelectedTopToBottom()
{
    // The edge starts at the first object's bottom and falls: from y 0, an object 4 high has its
    // top at 0 and the next one at -4.
    arrangeSelected(
        *this, &CompareTopToBottom, [](const skRect& first) { return first.y1; },
        [](skPrimitive& o, double y) { return o.CopyAlignTop(y); },
        [](double y, const skRect& r) { return y - std::fabs(r.y2 - r.y1); });
}
