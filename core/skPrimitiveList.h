// The document's container of drawing objects. It keeps deleted objects for
// as long as undo may need them, so most operations look only at the members
// alive at the current step ("live"). It draws its live, shown members layer
// by layer in a fixed order with texts of all layers after them and the
// selection on top, answers selection and pick queries, finds live objects by
// ID, builds hit lists and snap candidates, and stores itself in the archive
// and the compound-storage image.
//
// Beside the member list the list keeps an index from object ID to members,
// so that FindByID does not walk the list. Every operation of the list that
// inserts, removes or replaces members keeps it; code that changes the ID of
// an object already in the list calls ReindexObject.
#pragma once

#include "core/ModelServices.h"
#include "core/RepairIndex.h"
#include "core/skDataList.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveListIdIndex.h"
#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include "platform/gdi/Types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class SnapList;
class skPrimitive;
class SupportIndex;
class skPrimitiveAttr;
class skPrimitiveList;
struct skControlPointChange;
struct skWireChange;
namespace platform::gdi {
class DeviceContext;
}

// What the list asks of the open document beyond the model's common document
// services. The document implements it next to IModelDocument; without it the
// settings read as off and the notifications go nowhere.
class IPrimitiveListDocument
{
public:
    // The six pick filter switches of the document.
    enum PickFilter { PickRooms, PickFloors, PickPillars, PickWalls, PickCeilings, PickBeams };

    virtual ~IPrimitiveListDocument() = default;
    virtual bool GetDimOtherLayers() const = 0;
    // Texts of all layers shown (otherwise only those of the frame layer 1).
    virtual bool GetShowAllTexts() const = 0;
    // Either of the two part-attribute display settings.
    virtual bool GetShowPartAttributes() const = 0;
    virtual bool IsPickFiltered(PickFilter filter) const = 0;
    virtual double GetDefaultCeilingHeight() const = 0;
    // The ID of the walk-through track in use; 0 for none.
    virtual std::uint64_t GetCurrentTrackID() const = 0;
    // Numbers a part that has just entered the list (nothing for other objects).
    virtual void AssignPartTableNumber(skPrimitive& object) = 0;
    // Events 16 (delete) and 18 (cut) for an object removed from the drawing:
    // the document fills the part attribute record with the ID and raises it.
    virtual void RaisePartRemoved(int eventNumber, std::uint64_t objectId) = 0;
    // Deletes every storage-contents set whose part is no longer in the list.
    virtual void RemoveOrphanContentsSets(const skPrimitiveList& list) = 0;
};

// What the list asks of the application beyond IModelApplication.
class IPrimitiveListApplication
{
public:
    virtual ~IPrimitiveListApplication() = default;
    // New parts get a table number as they enter the document's list.
    virtual bool GetAutoTableNumbering() const = 0;
    // "Multiple" of "TrackSettings" is 1: several tracks, none by default.
    virtual bool GetMultipleTracks() const = 0;
    // "PartsPosDisregardedFloorLayer" is 1: parts on layer 2 support nothing.
    virtual bool GetPartsDisregardFloorLayer() const = 0;
};

// What the list's queries read from the drawing classes of the element folders. A
// class answers the interface of its kind; an object without it offers nothing.
class IFloorLevelSource // skFloor and skRoom
{
public:
    virtual ~IFloorLevelSource() = default;
    virtual double GetFloorLevel() const = 0;
};

class ICeilingHeightSource // skCeiling
{
public:
    virtual ~ICeilingHeightSource() = default;
    virtual bool IsHeightExplicit() const = 0;
    virtual double GetBottomHeight() const = 0;
    // Colour index 0 (first) or 1 (second).
    virtual std::int32_t GetCeilingColorIndex(int which) const = 0;
};

class IPartQueries // skPart
{
public:
    virtual ~IPartQueries() = default;
    virtual double GetTopHeight() const = 0;
    virtual double GetSurfaceHeightAt(const skPoint& point) const = 0;
    virtual QString GetManagementID() const = 0;
    virtual void SetPrice(double price) = 0;
    // The master's connection points mapped by the placement matrix.
    virtual void AppendConnectionPoints(std::vector<skPoint>& out) const = 0;
};

class IPartsTotalQueries // CPartsTotalData
{
public:
    virtual ~IPartsTotalQueries() = default;
    virtual void ResolveParts(skPrimitiveList& list) = 0;
};

class IZoneQueries // skZone
{
public:
    virtual ~IZoneQueries() = default;
    virtual std::int32_t GetZoneLevel() const = 0;
};

// The temporary mark that the floor and zone tables set while they count.
class IProcessedMark
{
public:
    virtual ~IProcessedMark() = default;
    virtual void SetProcessedMark(std::int32_t value) = 0;
};

class ILayoutOutline // skLayout
{
public:
    virtual ~ILayoutOutline() = default;
    // The four corners of the rotated outline.
    virtual std::array<skPoint, 4> GetOutlineCorners() const = 0;
};

// What the snap collectors read and clear in the plan view's candidate list.
class ISnapListAccess
{
public:
    virtual ~ISnapListAccess() = default;
    // The layer index of the input in progress.
    virtual std::int32_t GetInputLayer(const SnapList& snap) const = 0;
    // The candidate count and its eight per-kind counters.
    virtual void ClearSegmentCounters(SnapList& snap) = 0;
    virtual void ClearPointCounters(SnapList& snap) = 0;
    virtual int GetSegmentCount(const SnapList& snap) const = 0;
    virtual int GetPointCount(const SnapList& snap) const = 0;
    // Candidates offered by the drawing objects; false when the list refuses
    // (it is full). Without a plan view nothing is taken.
    virtual bool AddPointCandidate(SnapList&, const skPoint&, int /*kindBit*/, skPrimitive*, int /*index*/)
    {
        return false;
    }
    virtual bool AddSegmentCandidate(SnapList&, const skPoint& /*start*/, const skPoint& /*end*/, int /*kindBit*/,
                                     skPrimitive*, int /*index*/, int /*subIndex*/)
    {
        return false;
    }
    // The guides' same-length matcher: true when it took the segment.
    virtual bool FindSameLengthSegment(SnapList&, const skPoint& /*start*/, const skPoint& /*end*/,
                                       const skPoint& /*reference*/, int /*kind*/)
    {
        return false;
    }
    // The member whose candidates follow (null when a collection ends): a placed part offers its
    // master's symbols, so the candidates' own primitive does not name the part.
    virtual void BeginCollecting(SnapList&, skPrimitive* /*member*/) {}
};

class skPrimitiveList : public skDataList
{
    TESSARO_DECLARE_SERIAL(skPrimitiveList)
public:
    using DC = platform::gdi::DeviceContext;

    // The order in which the layers are drawn; layer 13 is absent (only its texts show).
    static constexpr std::array<std::int32_t, 13> kDrawOrder{0, 2, 3, 12, 4, 5, 6, 7, 8, 9, 10, 11, 1};
    // Layer filter kinds of the drawing operations.
    enum LayerFilter { FilterAll = 0, FilterOnly = 1, FilterAllBut = 2 };

    skPrimitiveList();
    // An empty list with the settings (notify, includeHidden, drawing order) of another.
    skPrimitiveList(const skPrimitiveList& settings);
    skPrimitiveList& operator=(const skPrimitiveList&) = delete;
    ~skPrimitiveList() override = default;

    // --- slots of skDataList, overridden (in slot order) ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    void AddTailList(const CObList& objects) override;
    void AddTailDataList(const skDataList& other) override;
    // Plain append (no ID, no hook, no event), as the base; keeps the ID index.
    POSITION AddTailObject(skData* object) override;
    void AddHeadList(const CObList& objects) override;
    void AddHeadDataList(const skDataList& other) override;
    POSITION AddHead(skData* object) override;
    void SetAt(POSITION position, skData* object) override;
    POSITION InsertBefore(POSITION position, skData* object) override;
    POSITION InsertAfter(POSITION position, skData* object) override;
    void PurgeHistory() override;

    // --- slots of its own (18 to 23) ---
    virtual int Draw(const ViewTransform& view, DC& dc, const skRect& clip, std::int32_t currentLayer, bool dimOthers,
                     const skMatrix2D* matrix, int filterKind, std::int32_t filterLayer);
    virtual POSITION AddTail(skPrimitive* object);
    virtual void TruncateToStep(std::uint32_t step);
    virtual XmlElementPtr WriteXml(IXmlWriter& writer, const XmlElementPtr& parent);
    virtual void ReleaseXmlElement(XmlElementPtr element);
    virtual QString GetXmlName() const;

    // --- drawing ---
    int DrawSelection(const ViewTransform& view, DC& dc, std::int32_t currentLayer, bool dim, bool deselectWhileDrawing,
                      int styleSelector, int filterKind, std::int32_t filterLayer);
    int DrawDragFeedback(const skMatrix2D* matrix, const skPoint& offset, const ViewTransform& view, DC& dc,
                         std::int32_t currentLayer, bool dim, bool includeUnselected);

    // --- old files, bounds and layer removal ---
    void ConvertLayerIndexes(std::int32_t fileVersion);
    int GetSelectedBoundsEx(skRect& out, skRect* drawOut) const;
    int GetSelectedOutlineBounds(skRect& out, skRect* drawOut) const;
    int GetSelectedBounds(skRect& out) const;
    int GetSelectedExtent(skRect& out) const;
    int GetFrameLayerBounds(skRect& out) const;
    int GetVisibleExtent(skRect& out) const;
    int GetExtent(skRect& out, bool only3D) const;
    int GetAllBounds(skRect& out) const;
    int GetVisibleDrawExtent(skRect& out) const;
    int DeleteLayerObjects(std::int32_t layer, skRect* out);
    int RemoveFrameLayerObjects(skRect* out);
    void ResetFrameLayerLives();
    // Whether the last LoadSaveOle load passed over entries (a damaged file).
    bool HasSkippedEntries() const { return m_loadReport.HasSkipped(); }

    // --- changing the selection ---
    int DeselectAll(skRect* out);
    void DemotePrimary();
    void MakeFirstSelectedPrimary();
    void SelectMarked();
    int SelectAllEditable();
    int SelectInRect(const skRect& rect);
    int KeepSelectedInRect(const skRect& rect);
    int SelectCategoryZeroObjects();
    // notification: -1 none, 1 event 16 (delete), 2 event 18 (cut).
    int DeleteSelected(skRect* out, int notification);

    // --- reading the selection ---
    skPrimitive* GetPrimarySelected() const;
    // Index 0 holds the primary's ID, the others follow from index 1 in list
    // order; answers one past the last index filled (0 when nothing is selected).
    int GetSelectedIDs(std::uint64_t* ids, int capacity) const;
    void CollectSelected(std::vector<skPrimitive*>& out) const;
    int CountAlive() const;
    int CountSelected() const;
    int CountFrameLayerObjects() const;
    int CountGroupMembers(std::int32_t group) const;
    int CountFloors() const;
    int HasCategoryZeroObject() const;
    int GetSelectedLockState() const;
    std::uint32_t GetSelectedKindMask(int* count, std::uint32_t* unionBits) const;
    skPrimitive* FindSelectedOfKind(std::uint32_t mask, int& status) const;
    skPrimitive* GetFirstSelectedPolyline() const;
    skPrimitive* GetFirstSelectedPolygonKind() const;
    skPrimitive* GetFirstSelectedLine() const;
    skPrimitive* GetSelectedPolygon() const;
    skPrimitive* GetFirstSelectedWall() const;
    skPrimitive* GetFirstSelectedFloor() const;
    skPrimitive* GetFirstSelectedRoom() const;
    skPrimitive* GetFirstSelectedCeiling() const;
    skPrimitive* GetFirstSelectedBeam() const;
    skPrimitive* GetFirstSelectedPillar() const;
    skPrimitive* GetFirstSelectedString() const;
    skPrimitive* GetFirstSelectedPart() const;
    skPrimitive* GetFirstSelectedDoor() const;
    skPrimitive* GetFirstSelectedDimension() const;
    skPrimitive* GetFirstSelectedImage() const;
    skPrimitive* GetFirstSelectedWire() const;
    skPrimitive* GetFirstSelectedLeader() const;
    skPrimitive* GetFirstSelectedControlPoint() const;
    skPrimitive* GetFirstSelectedLayout() const;
    skPrimitive* GetFirstSelectedGroup() const;
    skPrimitive* GetFirstSelectedTrack() const;
    skPrimitive* GetFirstSelectedZone() const;
    skPrimitive* GetFirstSelectedLight() const;
    skPrimitive* GetFirstSelectedPlainPoly() const;
    double SumSelectedPolylineLengths() const;
    double SumSelectedPolygonAreas() const;
    int HasSelectedWallOrWallGroup() const;
    int CountSelectedPlainPolys() const;
    int CountSelectedPlainPolySegments() const;
    bool HasSelectedSplittable() const;
    skPrimitive* GetCurrentTrack() const;
    int IsLinkedToUnselected(std::uint64_t id) const;

    // --- picking ---
    skPrimitive* FindHandleAt(DC& dc, const ViewTransform& view, const platform::gdi::Point& point, int& index) const;
    int PickAt(const skPoint& point, skPrimitive*& out, double tolerance) const;
    skPrimitive* PickNextBelow(const skPoint& point, double tolerance) const;
    skPrimitive* FindNextHitForward(const skPoint& point, double tolerance) const;
    skPrimitive* FindNextHitBackward(const skPoint& point, double tolerance) const;

    // --- transforms of the selection, one undoable edit each (the caller opens
    // the step first). Mode 0 replaces the selected objects by their
    // transformed successors; any other mode adds marked transformed copies,
    // which the caller selects (SelectMarked). Wires attached to connection
    // points of moved objects follow them. ---
    void MoveSelected(int mode, double dx, double dy);
    // affects3D: 1 when a moved object (not a wire) affects the 3D view.
    void DragMoveSelected(int& affects3D, int mode, const skPoint& from, const skPoint& to);
    void DragMoveSelectedByValue(int mode, skPoint from, skPoint to);
    void RotateSelectedAboutOrigin(double angle);
    void RotateSelected(int mode, double angle, const skPoint& centre);
    // Turns every selected object about the centre of its own full rectangle.
    void SwapSelectedParts(double angle);
    void MirrorSelectedAboutLine(int mode, const skPoint& p1, const skPoint& p2);
    void MirrorSelectedHorizontally(int mode, double x0);
    void MirrorSelectedVertically(int mode, double y0);
    void ScaleSelected(double sx, double sy, const skPoint& centre);
    // True while one of the transforms above runs: its caller refreshes the
    // document once afterwards, so objects that enter meanwhile repair nothing.
    bool IsTransformingSelection() const { return m_transforming > 0; }
    // Work that members leave for the end of a transform of the selection, so
    // that it is done once for all of them (the walls move the doors of every
    // replaced wall in one pass, not in one pass over the list per wall).
    class TransformSequel
    {
    public:
        virtual ~TransformSequel() = default;
        virtual void Finish(skPrimitiveList& list) = 0;
    };
    // The sequel of type T of the transform under way, made on first use;
    // null when no transform runs. It finishes before the transform returns.
    template <typename T>
    T* GetTransformSequel()
    {
        if (!IsTransformingSelection())
            return nullptr;
        for (const auto& sequel : m_sequels)
            if (auto* found = dynamic_cast<T*>(sequel.get()))
                return found;
        return static_cast<T*>(m_sequels.emplace_back(std::make_unique<T>()).get());
    }
    // Moves every top-level object in place; no undo step, no test of life,
    // selection or lock (the paper frame and the placement modes' lists).
    void MoveAllByVector(const skPoint& vector);

    // --- attribute changes, committed drags and alignment of the selection,
    // one undoable edit each (the caller opens the step first). An edit never
    // changes a member in place: a changed copy replaces it (ReplaceAt). ---
    // Every selected member moves to the layer; the moved copies are appended together.
    void MoveSelectedToLayer(std::int32_t layer);
    // Copies of every selected member on each layer whose flag is set (one flag a layer).
    void CopySelectedToLayers(const std::vector<std::int32_t>& layerFlags);
    // Replaces every live selected member that takes part by a clone changed
    // by change; answers how many. The class-specific changes build on it.
    int ReplaceSelectedWithChanged(const std::function<bool(const skPrimitive&)>& takesPart,
                                   const std::function<void(skPrimitive& copy)>& change);
    // Members that accept the attributes take them; copies that refuse are dropped.
    void ApplyAttrToSelected(const skPrimitiveAttr* attr);
    void ApplyControlPointChangeToSelected(const skControlPointChange& change);
    // The selected wires take the change; unselected holders of their
    // connection points are replaced by clones that name the new wires.
    void ApplyWireChangeToSelected(const skWireChange& change);
    // Commits a point or handle dragged on a live selected member.
    void ReplaceWithPointSet(skPrimitive* object, int index, const skPoint& position, int& affects3D);
    void ReplaceWithHandleMoved(skPrimitive* object, const skPoint& position);
    // As ReplaceWithPointSet with the part the point was put on (or null); a
    // wire's moved end leaves the connection points of the parts it left and
    // joins the target part.
    void ReplaceWithPointMoved(skPrimitive* object, int index, const skPoint& position, skPrimitive* targetPart);
    // Align the selection to the align rectangle of the primary selected
    // object (nothing without one); locked members and wires connected at an
    // end stay.
    void AlignSelectedLeft();
    void AlignSelectedCenterX();
    void AlignSelectedRight();
    void AlignSelectedTop();
    void AlignSelectedCenterY();
    void AlignSelectedBottom();
    // Packs the selection side by side without gaps; the first object stays.
    void ArrangeSelectedLeftToRight();
    void ArrangeSelectedTopToBottom();
    // Orders of the arrangements by stored bounds; never 0 (equal bounds
    // answer 1 left to right and -1 top to bottom).
    static int CompareLeftToRight(const skRect& a, const skRect& b);
    static int CompareTopToBottom(const skRect& a, const skRect& b);

    // The replacement of an edit: the successor is born in the newest step,
    // takes over the status and ID of the object at position (which dies) and
    // follows it in the list. Answers the successor's position.
    POSITION ReplaceAt(POSITION position, skPrimitive* object, skPrimitive* successor);

    // --- heights at a point ---
    bool GetFloorLevelAt(const skPoint& point, double& level) const;
    bool GetFloorLevelInRect(const skRect& rect, double& level) const;
    skPrimitive* FindTopFloorAt(const skPoint& point, double& level, int& index) const;
    bool GetCeilingHeightAt(const skPoint& point, double& height, bool wantColors, std::int32_t& colorA,
                            std::int32_t& colorB) const;
    bool GetCeilingHeightInRect(const skRect& rect, double& height, bool wantColors, std::int32_t& colorA,
                                std::int32_t& colorB) const;
    bool GetSupportHeightAt(const skPoint& point, double& height, const skPrimitive* ignore) const;
    bool GetSupportHeightBelow(const skPoint& point, double& limit, const skPrimitive* ignore) const;
    // The grid the support queries use while bulk work keeps one (else null).
    const SupportIndex* GetSupportIndex() const { return m_supportIndex; }

    // --- IDs, search, hit lists and snapping ---
    bool AssignNewID(skPrimitive* object);
    skPrimitive* FindByID(std::uint32_t low, std::uint32_t high) const;
    skPrimitive* FindBy3DObjectID(std::int32_t handle) const;
    // Follows an ID changed in place on a member (SetID or ReplaceBy after it entered the list).
    void ReindexObject(skPrimitive* object);
    // A new list of the members under the point, best first; it does not own them.
    skPrimitiveList* CreateHitList(const skPoint& point, int flag, double tolerance) const;
    static int CompareHits(const skPrimitive* existing, const skPrimitive* added, int flag, const skPoint& point);
    static void InsertHitSorted(skPrimitive* object, skPrimitiveList& hits, int flag, const skPoint& point);
    // Removes every pointer without deleting the objects (hit lists).
    void Detach();
    int SnapToObjects(bool excludeSelected, double tolerance, const skPoint& point, SnapList& snap);
    int SnapToObjectPoints(bool excludeSelected, double tolerance, const skPoint& point, SnapList& snap);
    int SnapToWallLines(double tolerance, const skRect& rect, SnapList& snap);
    int GetIDsBornAfter(std::uint32_t step, std::uint64_t* ids, int& count) const;
    int CountParts() const;
    int CountZones() const;
    int CountZonesOfLevel(std::int32_t level) const;
    skPrimitive* FindPartByManagementID(const QString& text) const;
    void CollectPartConnectionPoints(std::vector<skPoint>& out, const skPrimitive* skip) const;
    void ClearActiveHandles();
    void ClearProcessedMarks();
    void ClearPartPrices();

    // --- repair of the derived plan data after loading and edits (wall
    // joints, openings, the merged outline of walls and pillars, part
    // overlaps and net areas, wire links), over the live members in list
    // order; the elements answer RepairInterfaces.h. A rectangle, when given,
    // grows by the area of everything changed. ---
    void UpdateAllDoorWallFlags();
    int UpdateDoorWallFlag(skPrimitive* door);
    int UpdateWallJoints(skRect* rect);
    void AttachDoorsToWalls();
    void AttachDoorToAllWalls(skPrimitive* door);
    void RebuildOpenings();
    // flag: solid pillars in their own colour join the outline too (DXF export).
    int RecalcWallConnections(skRect* rect, int flag);
    skPrimitive* FindWallHolding(const std::vector<skPoint>& points) const;
    int RecalcPartOverlaps(skRect* rect);
    int ComputePartFootprints();
    void RemoveStaleWireLinks();
    void RecalcExtents();
    int RecalcDependents(skRect* rect);
    // The repair after one wall joined the list, limited to what it touches:
    // the joints at its ends, the outlines and overlap marks of the walls
    // there, its openings, and the merged outline around the changed pieces.
    // Leaves the plan as the whole repair would (the segments of an owner may
    // come in another order); answers the walls and segments it remade.
    int RepairAfterAdding(skPrimitive& wall, skRect* rect);
    // The merged outline remade where the wall pieces within `changed` were
    // rebuilt; -1 when that cannot be told there (nothing changed then).
    int RecalcWallConnectionsAround(const skRect& changed, skRect* rect);

    // The plan view's snap list access, installed at start-up (null: the collectors find nothing).
    static ISnapListAccess* SnapAccess();
    static void SetSnapAccess(ISnapListAccess* access);

    // The live members in list order (a snapshot).
    std::vector<skPrimitive*> GetAliveMembers() const;
    // Whether a member is live here (alive at the current step).
    bool IsLive(const skPrimitive* object) const;
    // Whether the object is of the named class or derives from it; the list
    // knows the classes of the element folders by name only.
    static bool IsA(const skData* object, std::string_view className);
    // Unions r into out (smaller minima, larger maxima); the first rectangle
    // taken (count 0) replaces out. Counts it.
    static void JoinRect(skRect& out, const skRect& r, int& count);
    // The same for a rectangle of an object, except that an object without
    // extent (a group without members, whose bounds are all zero) is passed
    // over: its zero bounds must not pull a union to the origin. joined counts
    // the rectangles taken.
    static void JoinObjectRect(skRect& out, const skPrimitive* object, const skRect& r, int& joined);

    // The first member, from the head (FindFirst) or the tail (FindLast), for
    // which the test answers true; members that are not drawing objects are passed over.
    template <typename Test>
    skPrimitive* FindFirst(Test test) const
    {
        POSITION position = m_objects.GetHeadPosition();
        while (position)
            if (skPrimitive* object = primitiveAt(m_objects.GetNext(position)); object && test(object))
                return object;
        return nullptr;
    }
    template <typename Test>
    skPrimitive* FindLast(Test test) const
    {
        POSITION position = m_objects.GetTailPosition();
        while (position)
            if (skPrimitive* object = primitiveAt(m_objects.GetPrev(position)); object && test(object))
                return object;
        return nullptr;
    }
    template <typename Action>
    void ForEach(Action action) const
    {
        FindFirst([&](skPrimitive* object) {
            action(object);
            return false;
        });
    }
    // Visits every drawing object with its position, in list order, for
    // edits that insert after the visited object: what is inserted there is
    // not visited.
    template <typename Visit>
    void ForEachAt(Visit visit)
    {
        POSITION position = m_objects.GetHeadPosition();
        while (position) {
            const POSITION at = position;
            if (skPrimitive* object = primitiveAt(m_objects.GetNext(position)))
                visit(at, object);
        }
    }

    // Fields after skDataList's.
    std::uint8_t m_notify = 0;
    std::uint8_t m_includeHidden = 0;
    std::array<std::int32_t, 13> m_drawOrder = kDrawOrder;

private:
    static skPrimitive* primitiveAt(skData* member) { return member ? member->AsPrimitive() : nullptr; }

    // After an object entered: hook, then for a new ID the table number and event 15.
    POSITION FinishAdd(skPrimitive* object, POSITION position, bool gotId);
    // Gives IDs to the objects of a list about to be merged (tail forms also adopt groups).
    void PrepareMerge(const CObList& objects, bool tail);
    // A group that enters by a tail merge looks its members up here.
    void AdoptGroup(skPrimitive* object);
    bool IsPickFiltered(const skPrimitive* object) const;
    static int PlainPolyPointCount(const skPrimitive* object);
    int CollectSnap(bool excludeSelected, const skRect& square, SnapList& snap, bool points);

    // The ID index: members by the ID they had when the list last saw them.
    // Additions are followed one by one; removals and outside changes of the
    // member count mark it stale, and it is rebuilt on the next search.
    void IndexAdded(skData* object);
    void IndexStale()
    {
        m_idIndexStale = true;
        m_repairIndex.Stale();
    }
    void EnsureIndex() const;
    mutable IdIndex m_idIndex;
    mutable qsizetype m_idIndexCount = 0;
    mutable bool m_idIndexStale = false;

    friend class SupportIndex;
    SupportIndex* m_supportIndex = nullptr;

    // Transforms of the selection under way (they may nest through a group's copy).
    friend class SelectionTransformScope;
    int m_transforming = 0;
    std::vector<std::unique_ptr<TransformSequel>> m_sequels;

    // The walls, doors and pillars where the repair around a new wall finds them.
    RepairIndex m_repairIndex;
    // Whether the merged outline as it stands is the union's of flag 0 (or
    // there is none): only then may a repair around a change keep the rest.
    bool m_outlineOfUnion = true;
};
