// Test doubles for the primitive list: a box of the plan that draws its tag,
// stand-ins for the drawing classes of the element folders (known to the list by
// class name only), the document, application and customizer host the list
// reaches, and a fixture that installs them. Include it in one source file
// per test binary (it defines the classes' run-time records).
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveIDCreator.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "platform/gdi/RecordingDC.h"
#include "support/WindowLayerApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

// A box of the plan that draws its tag, style, colour and dimmed flag as a
// text call. It also answers what the list reads of the polyline family
// (length, area, point count, plainness) and a grip when one is set.
class TestBox : public skPrimitive
{
    TESSARO_DECLARE_SERIAL(TestBox)
public:
    TestBox() = default;
    TestBox(std::int32_t layer, const skRect& r, const QString& tag = {}) : skPrimitive(layer, 0), m_rect(r), m_tag(tag)
    {
        RecomputeBounds();
    }
    skPrimitive* Clone() const override { return new TestBox(*this); }
    void CalcBounds(skRect& out, const skMatrix2D*) override { out = m_rect; }
    void MoveBy(double dx, double dy) override
    {
        m_rect = skRect(m_rect.x1 + dx, m_rect.y1 + dy, m_rect.x2 + dx, m_rect.y2 + dy);
        RecomputeBounds();
    }
    void RotateAt(double angle, const skPoint&) override { m_turned += angle; }
    void Draw(const ViewTransform&, DC& dc, int dimmed, int style, const skMatrix2D* matrix, std::int32_t color) override
    {
        if (matrix)
            m_drawnWith = *matrix;
        dc.TextOut(0, 0, QStringLiteral("%1:%2:%3:%4").arg(m_tag).arg(style).arg(color).arg(dimmed));
    }
    void Serialize(CArchive& ar) override
    {
        skPrimitive::Serialize(ar);
        if (ar.IsStoring())
            ar << m_tag << m_rect.x1 << m_rect.y1 << m_rect.x2 << m_rect.y2;
        else
            ar >> m_tag >> m_rect.x1 >> m_rect.y1 >> m_rect.x2 >> m_rect.y2;
    }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        if (!skData::EnterStorage(storage, Word(), save))
            return true;
        skPrimitive::LoadSaveOle(storage, save, index);
        if (auto stream = skData::OpenStream(storage, Word(), save)) {
            if (save)
                storage.WriteText(*stream, m_tag);
            else
                storage.ReadText(*stream, m_tag);
        }
        skData::CommitAndLeave(storage);
        m_rect = m_bounds;
        return true;
    }
    double DistanceTo(const skPoint&) const override { return m_distance; }
    // The drawn area: the bounds grown by a margin (handles, text).
    void GetDrawRect(skRect& out) const override
    {
        out = skRect(m_bounds.x1 - m_drawMargin, m_bounds.y1 - m_drawMargin, m_bounds.x2 + m_drawMargin,
                     m_bounds.y2 + m_drawMargin);
    }
    double GetLength() const override { return m_length; }
    double GetArea() const override { return m_area; }
    bool IsPlainPolyline() const override { return m_plain; }
    int GetPointCount() const override { return m_pointCount; }
    // Answers its grip wherever the point is, when it has one.
    skPrimitive* HitTestHandle(DC&, const ViewTransform&, const platform::gdi::Point&, int& index) override
    {
        if (m_grip < 0)
            return nullptr;
        index = m_grip;
        return this;
    }
    virtual QString Word() const { return QStringLiteral("Polyline"); }

    skRect m_rect;
    QString m_tag;
    double m_turned = 0.0;
    double m_distance = 0.0;
    double m_drawMargin = 0.0;
    double m_length = 0.0;
    double m_area = 0.0;
    bool m_plain = false;
    int m_pointCount = 0;
    int m_grip = -1;
    skMatrix2D m_drawnWith;
};
// Its run-time record: PrimitiveListFixtures.cpp, once per program.

// A class name as a template argument.
template <std::size_t N>
struct ClassName
{
    constexpr ClassName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// A box that the list takes for the drawing class of that name, with the
// class's kind mask and kind ID; Base is the stand-in of its base class.
template <ClassName Name, class Base, std::uint32_t Mask, std::uint32_t Id>
class Kind : public Base
{
public:
    Kind(std::int32_t layer, const skRect& r, const QString& tag = {}) : Base(layer, r, tag) { GetThisClass(); }
    // The constructors of stand-ins with values of their own (levels, heights).
    template <typename... Args>
    explicit Kind(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        GetThisClass();
    }
    static const CRuntimeClass* GetThisClass()
    {
        static const CRuntimeClass record(Name.value, Base::GetThisClass(), nullptr, CRuntimeClass::kNoSchema);
        return &record;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
    skPrimitive* Clone() const override { return new Kind(*this); }
    std::uint32_t GetKindMask() const override { return Mask; }
    std::uint32_t GetKindId() const override { return Id; }
};

using TestPolyline = Kind<"skPolyline", TestBox, 0x1, 1>;
using TestPolygon = Kind<"skPolygon", TestPolyline, 0x2, 2>;
using TestWall = Kind<"skWall", TestPolyline, 0x4, 3>;
using TestPillarKind = Kind<"skPillar", TestPolygon, 0x10, 5>;
using TestString = Kind<"skString", TestBox, 0x20, 6>;
using TestDoor = Kind<"skDoor", TestBox, 0x80, 8>;
using TestBeam = Kind<"skBeam", TestPolygon, 0x200000, 11>;
using TestZone = Kind<"skZone", TestPolygon, 0x20000, 17>;
using TestTrack = Kind<"skTrack", TestPolyline, 0x10000, 19>;
using TestEllipse = Kind<"skEllipse", TestPolygon, 0x1000000, 27>;

// A floor (rooms derive from it) with its level.
class TestFloor : public Kind<"skFloor", TestPolygon, 0x8, 4>, public IFloorLevelSource
{
public:
    TestFloor(std::int32_t layer, const skRect& r, double level) : Kind(layer, r), m_level(level) {}
    double GetFloorLevel() const override { return m_level; }
    double m_level;
};
using TestRoom = Kind<"skRoom", TestFloor, 0x400000, 16>;

class TestCeiling : public Kind<"skCeiling", TestPolygon, 0x400, 10>, public ICeilingHeightSource
{
public:
    TestCeiling(std::int32_t layer, const skRect& r, bool explicitHeight, double bottom, std::int32_t first,
                std::int32_t second)
        : Kind(layer, r), m_explicit(explicitHeight), m_bottom(bottom), m_colors{first, second}
    {
    }
    bool IsHeightExplicit() const override { return m_explicit; }
    double GetBottomHeight() const override { return m_bottom; }
    std::int32_t GetCeilingColorIndex(int which) const override { return m_colors[std::size_t(which)]; }
    bool m_explicit;
    double m_bottom;
    std::array<std::int32_t, 2> m_colors;
};

class TestPart : public Kind<"skPart", TestBox, 0x40, 7>, public IPartQueries
{
public:
    TestPart(std::int32_t layer, const skRect& r, double top, double surface = -1.0)
        : Kind(layer, r), m_top(top), m_surface(surface < 0 ? top : surface)
    {
    }
    double GetTopHeight() const override { return m_top; }
    double GetSurfaceHeightAt(const skPoint&) const override { return m_surface; }
    QString GetManagementID() const override { return {}; }
    void SetPrice(double) override {}
    void AppendConnectionPoints(std::vector<skPoint>&) const override {}
    double m_top;
    double m_surface;
};

class ListDocument : public IModelDocument, public IPrimitiveListDocument
{
public:
    ListDocument()
    {
        for (auto& layer : layers)
            layer = std::make_unique<skLayer>();
    }
    skLayer* GetLayer(int index) const override
    {
        return index >= 0 && index < skLayer::kLayerCount ? layers[std::size_t(index)].get() : nullptr;
    }
    bool IsCategoryVisible(std::int32_t) const override { return true; }
    std::int32_t GetSaveFormatSelector() const override { return SaveFormatCurrent; }
    skPrimitiveIDCreator& GetIDCreator() override { return ids; }
    std::int32_t GetCurrentLayer() const override { return currentLayer; }
    void RefreshViews() override {}
    bool GetDimOtherLayers() const override { return false; }
    bool GetShowAllTexts() const override { return showAllTexts; }
    bool GetShowPartAttributes() const override { return false; }
    bool IsPickFiltered(PickFilter) const override { return false; }
    double GetDefaultCeilingHeight() const override { return defaultCeiling; }
    std::uint64_t GetCurrentTrackID() const override { return trackId; }
    void AssignPartTableNumber(skPrimitive&) override {}
    void RaisePartRemoved(int, std::uint64_t) override {}
    void RemoveOrphanContentsSets(const skPrimitiveList&) override {}

    std::array<std::unique_ptr<skLayer>, skLayer::kLayerCount> layers;
    skPrimitiveIDCreator ids;
    std::int32_t currentLayer = 4;
    bool showAllTexts = false;
    double defaultCeiling = 2400.0;
    std::uint64_t trackId = 0;
};

class ListApplication : public WindowLayerApplication, public IPrimitiveListApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return step; }
    bool GetAutoTableNumbering() const override { return false; }
    bool GetMultipleTracks() const override { return multipleTracks; }
    bool GetPartsDisregardFloorLayer() const override { return disregardFloorLayer; }

    IModelDocument* document = nullptr;
    double step = 15.0;
    bool multipleTracks = false;
    bool disregardFloorLayer = false;
};

class TestHost : public IPluginHost
{
public:
    void RaiseArrangeParts(std::uint64_t id) override { arranged.push_back(id); }
    void RaisePartEvent(int, std::uint64_t) override {}
    std::vector<std::uint64_t> arranged;
};

class PrimitiveListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.document = &doc;
        ModelServices::SetApplication(&app);
        ModelServices::SetPluginHost(&host);
        ModelState::Reset();
        list.m_notify = 1;
    }
    void TearDown() override
    {
        list.DeleteAll();
        ModelServices::Reset();
        ModelState::Reset();
    }
    TestBox* Add(std::int32_t layer, const skRect& r, const QString& tag = {})
    {
        return Put(new TestBox(layer, r, tag));
    }
    // Appends an object made by the test; the list owns it from then on.
    template <class T>
    T* Put(T* object)
    {
        list.AddTail(object);
        return object;
    }
    static std::vector<QString> Drawn(const platform::gdi::RecordingDC& dc)
    {
        std::vector<QString> texts;
        for (const auto& call : dc.CallsOf(platform::gdi::Op::TextOut))
            texts.push_back(call.text);
        return texts;
    }

    ListDocument doc;
    ListApplication app;
    TestHost host;
    skPrimitiveList list;
};
