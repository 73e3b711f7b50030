// What painting the plan needs of a list, kept between paints: the drawing
// objects in list order with their kinds read once, and a grid of the extents
// they can draw in, so that a paint visits only the objects that meet the
// painted rectangle. It is brought up to date at each paint: made again when
// the list's members or their order changed, its extents read again when an
// object was made or bounds changed (GeometryRevision), and the grid made
// again when an extent moved.
#pragma once

#include "core/geometry/RectGrid.h"
#include "core/geometry/skRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CObject;
class skPrimitive;
class skPrimitiveList;

class PlanDrawIndex
{
public:
    // The kinds the drawing passes tell apart, as bits.
    enum Kind : std::uint8_t { String = 1, Floor = 2, Wall = 4, Part = 8, Group = 16 };
    struct Entry
    {
        skPrimitive* object;
        std::uint8_t kinds;
        // Where the object can draw when painted unmoved: its bounds, its children's and, for
        // a part, its drawn rectangle.
        skRect extent;
    };

    // The index of the list, up to date; partAreas: the document's work-area
    // and movable-range switches, which a part's drawn extent follows. The
    // caller's share keeps it while lists painted meanwhile push it out.
    static std::shared_ptr<const PlanDrawIndex> Of(const skPrimitiveList& list, int partAreas);

    // Brings the index up to date with the list.
    void Update(const skPrimitiveList& list, int partAreas);
    // The drawing objects of the list, in list order.
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Positions in Entries(), ascending, of every object whose bounds, drawn
    // extent or children may meet rect (all of them for a rectangle that is no number).
    std::vector<int> Meeting(const skRect& rect) const;
    // The kind bits of an object (those of its run-time class).
    static std::uint8_t KindsOf(const skPrimitive& object);

private:
    bool SameMembers(const skPrimitiveList& list) const;
    void ReadMembers(const skPrimitiveList& list);
    bool SameExtents(const std::vector<skRect>& extents) const;
    void Place(const std::vector<skRect>& extents);
    // Whether rect takes in a quarter of the box of the placed extents or more.
    bool CoversMuch(const skRect& rect) const;

    std::vector<const CObject*> m_members; // every member of the list, as last seen
    std::vector<Entry> m_entries;
    RectGrid m_grid{1.0};
    // Entries whose extent is no number: offered to every paint.
    std::vector<int> m_unplaced;
    // The box of the extents that the grid holds.
    skRect m_placedBounds;
    bool m_built = false;
    std::uint64_t m_revision = 0;
    int m_partAreas = 0;
};
