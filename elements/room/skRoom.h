// The room: a floor that builds its own enclosure, one wall on each edge of
// its outline and one ceiling over it. The walls and the ceiling are ordinary
// members of the document's list; the room keeps a link to each (wall link i
// belongs to edge i, from point i to point i + 1, the last edge closing to
// point 0) and the values it gives them. Whenever the room is put into the
// document's list (every edit puts an edited copy there) it rebuilds them:
// linked walls are replaced by clones placed on the edges at their recorded
// offsets, open edges (flag 0) stay open, other edges get new walls, and the
// ceiling is replaced by a clone over the new outline.
//
// Links are followed by object ID among the live members of the document's
// list, so that a link never reaches an object the undo history has freed;
// the pointer of a link is only the last object it was resolved to.
#pragma once

#include "elements/shell/StandingHeights.h"
#include "elements/shell/skCeilingAttr.h"
#include "elements/floor/skFloor.h"
#include "elements/shell/IRoomCeiling.h"
#include "elements/wall/IWallDoor.h"
#include "elements/wall/skWallAttr.h"

#include <functional>
#include <vector>

class skWall;

// A room's link to one of its walls or to its ceiling.
struct CLinkObjInfo
{
    skPrimitive* object = nullptr;
    std::uint64_t id = 0;
    // A wall link: the edge has a wall (1) or stays open (0); a ceiling link: 1.
    std::uint8_t flag = 0;
};

class skRoom : public skFloor, public IWallOwnerRoom, public ICeilingOwnerRoom
{
    TESSARO_DECLARE_SERIAL(skRoom)
public:
    // The floor's colour indexes and those of its walls' and its ceiling's records.
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    // A blank room for loading.
    skRoom();
    // The loaders': no outline; the stored values follow.
    skRoom(const QString& name1, const QString& name2, double height, double thickness);
    // The room input mode's.
    skRoom(const skPolygon& input, const Values& values);
    skRoom(const skRoom& other);
    ~skRoom() override;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    // Deletes the room, then its walls and its ceiling, in the same step.
    void MarkDeleted(skDataList& list) override;
    void OnAddedToList(skPrimitiveList& list) override;
    skPrimitive* Clone() const override;
    // A plain floor for the oldest format, else a room.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    // Unlike the base, the walls and the ceiling stay alive.
    void ReplaceBy(skDataList& list, skPrimitive* successor) override;
    bool IsEditable() const override;
    void GetDrawRect(skRect& out) const override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    TESSARO_SHAPE_TURN_OPS(TESSARO_SHAPE_DECLARE_OVERRIDE)
    void AfterLoad(skPrimitiveList& list) override;
    void InsertPoints(int index, const skPoint& point, int count) override;
    void RemovePoints(int index, int count) override;

    // --- links ---
    void BuildWallsAndCeiling(skPrimitiveList& list);
    void UnlinkWall(skPrimitiveList& list, skWall& wall) override;
    void OnWallReplaced(skWall& successor, skPrimitiveList& list, skWall& old) override;
    void UnlinkCeiling(skPrimitiveList& list, skPrimitive& ceiling) override;
    void OnCeilingReplaced(skPrimitiveList& list, skPrimitive& old, skPrimitive* successor) override;
    bool AdoptCeiling(skPrimitiveList& list, skPrimitive* ceiling) override;
    // After undo and redo: every link points at the live object with its ID, or at none.
    void ResolveLinkedObjects(skPrimitiveList& list);
    // Replaces every linked wall by a clone in the document's list.
    void RenewLinkedWalls();
    // Each linked wall's offsets from its edge of the room's outline.
    void RecordWallOffsets();
    // A room read without links (archive forms, a missing "Room" stream) takes
    // back the walls that were built for it: walls naming the room as owner are
    // linked to the edge they were built on, and so are ownerless walls lying
    // exactly on an edge; walls naming the room that fit no edge are removed.
    void RelinkLoadedWalls(skPrimitiveList& list);
    bool IsRelinkPending() const { return m_relinkPending; }
    // A paste moves the room and the walls it is to take back together: the outline they stand on follows.
    void MoveLoadedOutline(const skPoint& offset);

    // --- the room dialogs ---
    // The wall record with the face and band colours of the linked walls (-1 where they differ).
    skWallAttr& CollectWallAttrs();
    bool WallsShareThickness() const;
    bool WallsShareHeightMethod() const;
    // The bottom and top its first wall stands at (zero without walls).
    StandingHeights WallStandingHeights() const;
    void ApplyWallAttr();
    void ApplyCeilingAttr();

    std::vector<CLinkObjInfo> m_wallLinks;
    std::vector<CLinkObjInfo> m_ceilingLinks;
    skWallAttr m_wallAttr;
    skCeilingAttr m_ceilingAttr;

private:
    // The live wall or ceiling of a link, or null.
    skWall* FindWall(const CLinkObjInfo& link) const;
    skPrimitive* FindCeiling(const CLinkObjInfo& link) const;
    // The wall and ceiling defaults of a new room and, for an empty name, the room's default name.
    void InitRoom(bool defaultName);
    // The outline the walls stand on: the given one, or moved outward by the wall thickness.
    std::vector<skPoint> GuidePoints(const std::vector<skPoint>& outline) const;
    // Marks the room read without links, keeping the outline its walls were built on.
    void SetRelinkPending();
    void BuildWalls(skPrimitiveList& list, const std::vector<skPoint>& guide);
    void BuildCeiling(skPrimitiveList& list, const std::vector<skPoint>& guide);
    // Replaces every linked wall by a clone changed by change (when given).
    void ReplaceLinkedWalls(const std::function<void(skWall&)>& change);
    // Replaces old by successor in the list, marks it born in the current step and appends it.
    void PutInPlace(skPrimitiveList& list, skPrimitive* old, skPrimitive* successor);

    // Set while the room was read without its links, with the outline it was read with.
    bool m_relinkPending = false;
    std::vector<skPoint> m_loadedOutline;
    // Set while a turn of the outline runs.
    bool m_turning = false;
};
