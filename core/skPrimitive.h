// Base of every drawing object of the plan: its layer, display key, group
// number, 64-bit ID and linked IDs, selection status, cached bounds, wire
// connection points, child objects, 3D engine handles and lock flags, and the
// virtual interface that every drawing object answers (slots 0 to 201, in
// declaration order below; slots 0 to 16 are skData's).
//
// Device points are logical units of the view (platform::gdi::Point); plan points and
// vectors are skPoint in millimetres; angles are radians; rectangles are
// skRect in either orientation. Every in-place geometric operation leaves the
// bounds recomputed (CalcBounds into a zeroed rectangle, then SetBounds).
#pragma once

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/skData.h"
#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "core/skPrimitiveID.h"
#include "core/skPrimitiveLean.h"
#include "core/geometry/skRect.h"

#include "platform/gdi/Types.h"
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDxfFile;
class CFile;
class CMemFile;
class SnapList;
class skControlPoint;
class skDataList;
class skPrimitiveAttr;
class skPrimitiveList;
namespace platform::gdi {
class DeviceContext;
struct Brush;
}

// The pick handed to the face colour slots: the colour-table entry chosen and
// the engine object that was picked.
struct skFacePick
{
    std::int32_t colorIndex = -1;
    std::int32_t engineObject = -2;
};

class skPrimitive : public skData
{
    TESSARO_DECLARE_SERIAL(skPrimitive)
public:
    using DC = platform::gdi::DeviceContext;

    // Status word bits.
    static constexpr std::uint32_t StatusSelected = 0x1;
    static constexpr std::uint32_t StatusPrimary = 0x2;
    static constexpr std::uint32_t StatusMarked = 0x4;
    // An engine handle that names no object.
    static constexpr std::int32_t kNo3DObject = -2;
    // Colours of selection marks and handles (0x00BBGGRR).
    static constexpr std::int32_t ColorPrimary = 0x0000FF;
    static constexpr std::int32_t ColorSelected = 0xFF0000;
    static constexpr std::int32_t ColorActiveHandle = 0x00FFFF;
    static constexpr std::int32_t kNoColor = -1;

    skPrimitive();
    skPrimitive(std::int32_t layer, std::int32_t group);
    // Copies the drawing state; no ID, no selection, no 3D objects, no
    // children, no linked IDs, no key; the connection points are cloned.
    skPrimitive(const skPrimitive& other);
    skPrimitive& operator=(const skPrimitive&) = delete;
    // The polyline family's assignment (see the .cpp for what it keeps).
    void CopyFrom(const skPrimitive& other);

    // --- identity, persistence and undo (slots 1 to 30) ---
    ~skPrimitive() override;                                              // 1
    void Serialize(CArchive& ar) override;                                // 2
    void AssertValid() const override;                                    // 3
    void Dump(QDebug& dc) const override;                                 // 4
    skPrimitive* AsPrimitive() override { return this; }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override; // 5
    void MarkDeleted(skDataList& list) override;                          // 12
    virtual std::uint64_t SetID(std::uint64_t id);                        // 17
    virtual void AddLinkedID(std::uint64_t id);                           // 18
    virtual void OnAddedToList(skPrimitiveList& list);                    // 19
    virtual void RequestRefresh(int argument);                            // 20
    virtual int Delete3DObject(skPrimitiveList* list);                    // 21
    virtual skPrimitive* GetOwner();                                      // 22
    virtual skPrimitive* Clone() const;                                   // 23
    virtual skPrimitive* Duplicate();                                     // 24
    // The objects that stand for this one in an older save format; the caller owns them.
    virtual std::vector<skPrimitive*> ConvertForOldFormat(int selector);  // 25
    virtual void CalcBounds(skRect& out, const skMatrix2D* matrix);       // 26
    virtual void SetBounds(const skRect& rect);                           // 27
    // CalcBounds into a zeroed rectangle, then SetBounds: how every in-place
    // geometric operation ends.
    void RecomputeBounds();
    // Pick code at a device point within a tolerance in plan units; 0 no hit.
    virtual int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance); // 28
    virtual double DistanceTo(const skPoint& point) const;                // 29
    virtual void ReplaceBy(skDataList& list, skPrimitive* successor);     // 30

    // --- drawing (slots 31 to 36); colour -1 draws in the object's own colours ---
    virtual void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix); // 31
    virtual void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                      std::int32_t color);                                // 32
    virtual void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                            const skMatrix2D* matrix, std::int32_t color); // 33
    virtual void DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                              std::int32_t color);                        // 34
    virtual void DrawMembers(const ViewTransform& view, DC& dc, int dimmed, const skMatrix2D* matrix); // 35
    virtual void DrawMarker(const ViewTransform& view, DC& dc, int a, int b, const skMatrix2D* matrix); // 36

    // --- selection, flags and layer tests (slots 37 to 55) ---
    virtual void Select();                                                // 37
    virtual void SelectPrimary();                                         // 38
    virtual void SelectSecondary();                                       // 39
    virtual void Deselect();                                              // 40
    virtual bool Unlock();                                                // 41
    virtual void SetPlacingFlag(std::int32_t value);                      // 42
    virtual bool IsSelected() const;                                      // 43
    virtual bool IsPrimary() const;                                       // 44
    virtual bool IsMarked() const;                                        // 45
    virtual std::int32_t IsLayerEditable() const;                         // 46
    virtual bool IsEditable() const;                                      // 47
    virtual bool IsVisible() const;                                       // 48
    virtual std::int32_t IsShown() const;                                 // 49
    virtual void SetShown(std::int32_t value);                            // 50
    virtual void GetAlignRect(skRect& out) const;                         // 51
    virtual void GetFullRect(skRect& out) const;                          // 52
    virtual void GetDrawRect(skRect& out) const;                          // 53
    virtual void SetActiveHandle(std::int32_t index);                     // 54
    virtual std::int32_t GetActiveHandle() const;                         // 55

    // --- tests (slots 56 to 64) ---
    virtual bool IntersectsRectTransformed(const skRect& rect, const skMatrix2D* matrix) const; // 56
    virtual bool BoundsIntersect(const skRect& rect) const;               // 57
    virtual std::int32_t GetShapeCode(int argument) const;                // 58
    virtual skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point, int& index); // 59
    virtual bool CrossesRect(const skRect& rect) const;                   // 60
    virtual bool ContainsPoint(const skPoint& point, double tolerance) const; // 61
    virtual std::int32_t AdjustDragOrigin(skPoint& point);                // 62
    virtual void WriteCbsShape(CFile& writer);                            // 63
    virtual void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                        int argument);                    // 64

    // --- measures, kinds and attribute records (slots 65 to 72) ---
    virtual double GetArea() const;                                       // 65
    virtual double GetLength() const;                                     // 66
    virtual std::uint32_t GetKindMask() const;                            // 67
    virtual std::uint32_t GetKindId() const;                              // 68
    virtual bool HasHatch() const;                                        // 69
    virtual bool AcceptsAttr(const skPrimitiveAttr* attr) const;          // 70
    virtual bool ApplyAttr(const skPrimitiveAttr* attr);                  // 71
    virtual skPrimitiveAttr* CreateAttr() const;                          // 72

    // --- geometry in place (slots 73 to 118) ---
    // target: the object the point was put on (a wire's end on a part); the base ignores it.
    virtual void SetPointAtEx(int index, const skPoint& point, skPrimitive* target); // 73
    virtual void SetPointAt(int index, const skPoint& point);             // 74
    virtual void MoveFromTo(const skPoint& from, const skPoint& to);      // 75
    virtual void MoveFromToXY(double x1, double y1, double x2, double y2); // 76
    virtual void MoveByPoint(const skPoint& offset);                      // 77
    virtual void MoveByVector(const skPoint& offset);                     // 78
    virtual void MoveBy(double dx, double dy);                            // 79
    virtual void RotateDirAt(const skPoint& direction, const skPoint& centre); // 80
    virtual void RotateCosSinAtXY(double c, double s, double cx, double cy); // 81
    virtual void RotateDirAtXY(const skPoint& direction, double cx, double cy); // 82
    virtual void RotateCosSinAt(double c, double s, const skPoint& centre); // 83
    virtual void RotateDir(const skPoint& direction);                     // 84
    virtual void RotateCosSin(double c, double s);                        // 85
    virtual void RotateAt(double angle, const skPoint& centre);           // 86
    virtual void RotateAtXY(double angle, double cx, double cy);          // 87
    virtual void Rotate(double angle);                                    // 88
    virtual void MirrorLineABC(double a, double b, double c);             // 89
    virtual void MirrorLine(const skPoint& p1, const skPoint& p2);        // 90
    virtual void MirrorLineXY(double x1, double y1, double x2, double y2); // 91
    virtual void ReflectAt(const skPoint& point);                         // 92
    virtual void ReflectAtXY(double x, double y);                         // 93
    virtual void ReflectOrigin();                                         // 94
    virtual void MirrorAtX(double x0);                                    // 95
    virtual void FlipX();                                                 // 96
    virtual void MirrorAtY(double y0);                                    // 97
    virtual void FlipY();                                                 // 98
    virtual void ScalePositionAt(double factor, const skPoint& centre);   // 99
    virtual void ScalePositionAtXY(double factor, double cx, double cy);  // 100
    virtual void ScalePosition(double factor);                            // 101
    virtual void ScaleXYAt(const skPoint& factors, const skPoint& centre); // 102
    virtual void ScaleXYAtXY(const skPoint& factors, double cx, double cy); // 103
    virtual void ScaleXYVector(const skPoint& factors);                   // 104
    virtual void ScaleXYAtPoint(double sx, double sy, const skPoint& centre); // 105
    virtual void ScaleXYAtXYXY(double sx, double sy, double cx, double cy); // 106
    virtual void ScaleXY(double sx, double sy);                           // 107
    virtual void ScaleAtEx(double factor, const skPoint& centre, int extra); // 108
    virtual void ScaleAt(double factor, const skPoint& centre);           // 109
    virtual void ScaleAtXY(double factor, double cx, double cy);          // 110
    virtual void Scale(double factor);                                    // 111
    virtual void Transform(const skMatrix2D& matrix);                     // 112
    virtual void OffsetByPoint(const skPoint& point);                     // 113
    virtual void OffsetByVector(const skPoint& vector);                   // 114
    virtual void OffsetBackByPoint(const skPoint& point);                 // 115
    virtual void OffsetBackByVector(const skPoint& vector);               // 116
    virtual void MultiplyBy(double factor);                               // 117
    virtual void DivideBy(double divisor);                                // 118

    // --- transformed copies (slots 119 to 164): Duplicate, then the operation ---
    virtual skPrimitive* CopySetPointAtEx(int index, const skPoint& point, skPrimitive* target); // 119
    virtual skPrimitive* CopySetPointAt(int index, const skPoint& point); // 120
    virtual skPrimitive* CopyAlignLeft(double x);                         // 121
    virtual skPrimitive* CopyAlignCenterX(double x);                      // 122
    virtual skPrimitive* CopyAlignRight(double x);                        // 123
    virtual skPrimitive* CopyAlignTop(double y);                          // 124
    virtual skPrimitive* CopyAlignCenterY(double y);                      // 125
    virtual skPrimitive* CopyAlignBottom(double y);                       // 126
    virtual skPrimitive* CopyToLayer(std::int32_t layer);                 // 127
    virtual skPrimitive* CopyMovedFromTo(const skPoint& from, const skPoint& to); // 128
    virtual skPrimitive* CopyMovedFromToXY(double x1, double y1, double x2, double y2); // 129
    virtual skPrimitive* CopyMovedByPoint(const skPoint& offset);         // 130
    virtual skPrimitive* CopyMovedByVector(const skPoint& offset);        // 131
    virtual skPrimitive* CopyMovedBy(double dx, double dy);               // 132
    virtual skPrimitive* CopyRotatedDirAt(const skPoint& direction, const skPoint& centre); // 133
    virtual skPrimitive* CopyRotatedCosSinAtXY(double c, double s, double cx, double cy); // 134
    virtual skPrimitive* CopyRotatedDirAtXY(const skPoint& direction, double cx, double cy); // 135
    virtual skPrimitive* CopyRotatedCosSinAt(double c, double s, const skPoint& centre); // 136
    virtual skPrimitive* CopyRotatedDir(const skPoint& direction);        // 137
    virtual skPrimitive* CopyRotatedCosSin(double c, double s);           // 138
    virtual skPrimitive* CopyRotatedAt(double angle, const skPoint& centre); // 139
    virtual skPrimitive* CopyRotatedAtXY(double angle, double cx, double cy); // 140
    virtual skPrimitive* CopyRotated(double angle);                       // 141
    virtual skPrimitive* CopyMirroredLineABC(double a, double b, double c); // 142
    virtual skPrimitive* CopyMirroredLine(const skPoint& p1, const skPoint& p2); // 143
    virtual skPrimitive* CopyMirroredLineXY(double x1, double y1, double x2, double y2); // 144
    virtual skPrimitive* CopyReflectedAt(const skPoint& point);           // 145
    virtual skPrimitive* CopyReflectedAtXY(double x, double y);           // 146
    virtual skPrimitive* CopyReflectedOrigin();                           // 147
    virtual skPrimitive* CopyMirroredAtX(double x0);                      // 148
    virtual skPrimitive* CopyFlippedX();                                  // 149
    virtual skPrimitive* CopyMirroredAtY(double y0);                      // 150
    virtual skPrimitive* CopyFlippedY();                                  // 151
    virtual skPrimitive* CopyScaledXYAt(const skPoint& factors, const skPoint& centre); // 152
    virtual skPrimitive* CopyScaledXYAtXY(const skPoint& factors, double cx, double cy); // 153
    virtual skPrimitive* CopyScaledXYVector(const skPoint& factors);      // 154
    virtual skPrimitive* CopyScaledXYAtPoint(double sx, double sy, const skPoint& centre); // 155
    virtual skPrimitive* CopyScaledXYAtXYXY(double sx, double sy, double cx, double cy); // 156
    virtual skPrimitive* CopyScaledXY(double sx, double sy);              // 157
    virtual skPrimitive* CopyScaledAt(double factor, const skPoint& centre); // 158
    virtual skPrimitive* CopyScaledAtXY(double factor, double cx, double cy); // 159
    virtual skPrimitive* CopyScaled(double factor);                       // 160
    virtual skPrimitive* CopyScaledPositionAt(double factor, const skPoint& centre); // 161
    virtual skPrimitive* CopyScaledPositionAtXY(double factor, double cx, double cy); // 162
    virtual skPrimitive* CopyScaledPosition(double factor);               // 163
    virtual skPrimitive* CopyTransformed(const skMatrix2D& matrix);       // 164

    // --- 3D data and snapping (slots 165 to 173) ---
    virtual int Set3DDataEx(std::int32_t engineGroup, skPrimitiveList* list, int extra); // 165
    virtual int Set3DData(std::int32_t engineGroup, skPrimitiveList* list); // 166
    virtual int CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                                    int flag);                            // 167
    virtual int CollectSnapEdges(SnapList& snap, const skRect& rect);     // 168
    virtual int CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                                    int flag);                            // 169
    virtual int CollectSnapPoints(SnapList& snap, const skRect& rect);    // 170
    virtual int CollectSnapWallLines(SnapList& snap, const skRect& rect); // 171
    virtual int Build3DInGroup(std::int32_t engineGroup, std::int32_t engineObject, skPrimitiveList* list); // 172
    virtual int CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix); // 173

    // --- export (slots 174 to 179) ---
    // Appends the object's DXF entities, mapped by the export matrix.
    virtual void ExportDxf(CDxfFile& file, const skMatrix2D& matrix);     // 174
    virtual void WriteCbsSection(CFile& writer);                          // 175
    // "Layer=%d\r\n" with the CBS layer number and "Group=%d\r\n", UTF-16.
    virtual void WriteCbsKeys(CFile& writer);                             // 176
    virtual void WriteShapeBlock(CMemFile& block);                        // 177
    // The object's element under the parent, or null (the base writes none).
    // With a reference rectangle, y is written flipped within it.
    virtual XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference); // 178
    virtual void XmlHook(int argument, XmlElementPtr node);               // 179

    // --- handles and the rest (slots 180 to 201) ---
    virtual bool HandleDragChanges(int handle, const skPoint& from, const skPoint& to); // 180
    virtual void DrawHandleDragFeedback(const ViewTransform& view, DC& dc, const skPoint& point); // 181
    virtual void DrawRotateFeedback(const ViewTransform& view, DC& dc, const skPoint& point); // 182
    virtual skPrimitive* CopyWithHandleMoved(const skPoint& point);       // 183
    virtual void MoveActiveHandle(const skPoint& point);                  // 184
    virtual void RecalcExtent();                                          // 185
    virtual void AfterLoad(skPrimitiveList& list);                        // 186
    virtual bool Affects3D() const;                                       // 187
    virtual bool IsSameProduct(const skPrimitive* other) const;           // 188
    virtual void Nop();                                                   // 189
    virtual void SetLocked(std::uint8_t value);                           // 190
    virtual std::uint8_t IsLocked() const;                                // 191
    virtual void SetPositionLocked(std::uint8_t value);                   // 192
    virtual std::uint8_t IsPositionLocked() const;                        // 193
    virtual std::uint8_t HasMarker() const;                               // 194
    virtual void SetMarker(std::uint8_t value);                           // 195
    virtual QString GetKey() const;                                       // 196
    virtual void SetKey(const QString& text);                             // 197
    virtual bool IsPlainPolyline() const;                                 // 198
    virtual void SetFaceColor(const skFacePick& pick);                    // 199
    virtual std::int32_t GetFaceColor(std::int32_t engineObject) const;   // 200
    virtual void OnScaleChanged();                                        // 201
    // Beyond the numbered slots: the points of a polyline-family object, 0 for
    // any other. A plan holds many polylines; an interface of their own would
    // make each one pointer larger.
    virtual int GetPointCount() const;

    // --- non-virtual helpers ---
    // Appends a connection point; the object owns it from then on.
    void AppendControlPoint(skControlPoint* controlPoint);
    // Throws CInvalidArgException outside 0..count-1.
    skControlPoint* GetControlPoint(qsizetype index) const;
    qsizetype GetControlPointCount() const { return qsizetype(m_controlPoints.size()); }
    static skPoint GetControlPointPosition(const skControlPoint& controlPoint);
    void DeleteChildren();
    // Joins the linked-object bounds of every connection point into out
    // (left untouched without connection points); returns the point count.
    qsizetype GetLinkedObjectsBounds(skRect& out) const;
    bool HasLinkID(std::uint64_t id) const;
    void GetBoundsRect(skRect& out) const { out = m_bounds; }
    // Red for a primary object, blue for a selected one, -1 otherwise.
    std::int32_t GetSelectionColor() const;
    // The brush of handle number index: red for a primary object (yellow for
    // its active handle when index >= 0), blue for a selected one; false and
    // no brush for an unselected object.
    bool CreateHandleBrush(platform::gdi::Brush& brush, int index) const;
    // A filled square, or a round handle, of the application's handle
    // half-size s around a device point: (x - s, y - s) to (x + s + 1, y + s + 1).
    static void DrawHandleSquare(const platform::gdi::Point& point, DC& dc);
    static void DrawHandleRound(const platform::gdi::Point& point, DC& dc);
    // 1 walls and tracks, 2 pillars, 4 floors and rooms, 3 the rest.
    static int GetPickCategory(const skPrimitive* object);
    bool HasControlPointLinkedTo(std::int32_t wireNumber) const;
    // The layer translated for the CBS text (-1 for layers without a number
    // and without a document).
    std::int32_t GetCbsLayerNumber() const;
    // The layer as the oldest format numbers it.
    static std::int32_t OldFormatLayer(std::int32_t layer);

    // Fields after skData's, in an order that leaves no gaps between them: the
    // members most objects leave empty first, then the bounds and the scalars.
    skPrimitiveID m_id;
    LeanVector<std::uint64_t> m_linkedIDs;
    LeanVector<std::unique_ptr<skControlPoint>> m_controlPoints;
    LeanVector<std::unique_ptr<skPrimitive>> m_children;
    LeanText m_key;
    skRect m_bounds;
    std::uint32_t m_status = 0;
    std::int32_t m_layer = -1;
    std::int32_t m_displayKey = -1;
    std::int32_t m_group = 0;
    std::int32_t m_shown = 1;
    std::int32_t m_3DObject = kNo3DObject;
    std::int32_t m_3DObject2 = kNo3DObject;
    std::int32_t m_3DObject3 = kNo3DObject;
    std::int32_t m_valueA = 0;
    std::int32_t m_placing = 0;
    std::int32_t m_activeHandle = -1;
    std::int32_t m_valueB = 1;
    std::int32_t m_valueC = 0;
    std::uint8_t m_locked = 0;
    std::uint8_t m_positionLocked = 0;
    std::uint8_t m_marker = 0;

private:
    // The base geometry: the connection points are mapped point by point
    // (by MoveFromTo, or by the wire-aware move when moveWires is set) and
    // the bounds recomputed.
    void MapControlPoints(const std::function<skPoint(const skPoint&)>& map, bool moveWires);
    // The point list of the base geometry: four placeholders, then the
    // connection points; moves point index (a connection point from index 4 on).
    void MovePointOfList(int index, const skPoint& point);
    void SaveOleStreams(CCompoundStorage& storage, QStringView name);
    void LoadOleStreams(CCompoundStorage& storage, QStringView name);
};
