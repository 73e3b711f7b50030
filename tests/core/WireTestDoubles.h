// A wire and a box with connection points, for the tests of connection points
// and of the edits that keep wires attached. Include it in one source file per
// test binary (it defines the wire's run-time record).
#pragma once

#include "core/controlpoint/WireLink.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/skMappedPrimitive.h"

#include <algorithm>
#include <optional>
#include <vector>

// A straight wire from a start to an end. Every new or copied wire takes the
// next wire number; it records what MoveEndPoint gave each end.
class TestWire : public skMappedPrimitive, public IWireLink
{
public:
    struct EndRecord
    {
        std::optional<skRect> connection;
        int flagA = 0, flagB = 0, kind = 0;
    };

    static inline std::int32_t nextNumber = 1000;

    TestWire(std::int32_t layer, const skPoint& a, const skPoint& b)
        : skMappedPrimitive(layer, 0), start(a), end(b), number(nextNumber++)
    {
        GetThisClass();
        RecomputeBounds();
    }
    TestWire(const TestWire& other)
        : skMappedPrimitive(other), start(other.start), end(other.end), number(nextNumber++), ends(other.ends),
          connected(other.connected), lineWidth(other.lineWidth)
    {
    }

    static const CRuntimeClass* GetThisClass()
    {
        static const CRuntimeClass record("skWire", skPrimitive::GetThisClass(), nullptr, CRuntimeClass::kNoSchema);
        return &record;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
    skPrimitive* Clone() const override { return new TestWire(*this); }
    std::uint32_t GetKindMask() const override { return ModelKind::MaskWire; }
    std::uint32_t GetKindId() const override { return ModelKind::IdWire; }
    void CalcBounds(skRect& out, const skMatrix2D*) override
    {
        out = skRect(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                     std::max(start.y, end.y));
    }

    void SetPointAt(int index, const skPoint& p) override
    {
        (index == 0 ? start : end) = p;
        RecomputeBounds();
    }
    std::int32_t GetWireNumber() const override { return number; }
    void MoveEndPoint(const skRect* rect, int flagA, int flagB, int kind, const skPoint& from,
                      const skPoint& to) override
    {
        const EndRecord record{rect ? std::optional(*rect) : std::nullopt, flagA, flagB, kind};
        bool moved = false;
        for (int i : {0, 1}) {
            skPoint& p = i == 0 ? start : end;
            if (p.x == from.x && p.y == from.y) {
                p = to;
                ends[std::size_t(i)] = record;
                moved = true;
            }
        }
        if (moved)
            RecomputeBounds();
    }
    bool IsEndConnected() const override { return connected; }
    skPoint GetWirePoint(int index) const override { return index == 0 ? start : end; }
    void ApplyWireChange(const skWireChange& change) override
    {
        if (change.setLineWidth)
            lineWidth = change.lineWidth;
        ++pathBuilds;
    }

    skPoint start, end;
    std::int32_t number;
    std::array<EndRecord, 2> ends;
    bool connected = false;
    std::uint8_t lineWidth = 0;
    int pathBuilds = 0;

protected:
    void ApplyMap(const PlanMap& map) override
    {
        start = map.Apply(start);
        end = map.Apply(end);
        RecomputeBounds();
    }
};

// A box whose geometry maps its corners and its connection points (as the
// base drawing object maps its points).
class SocketBox : public skMappedPrimitive
{
public:
    SocketBox(std::int32_t layer, const skRect& r) : skMappedPrimitive(layer, 0), rect(r) { RecomputeBounds(); }
    skPrimitive* Clone() const override { return new SocketBox(*this); }
    void CalcBounds(skRect& out, const skMatrix2D*) override { out = rect; }
    bool Affects3D() const override { return affects3D; }

    // A socket at p linked to the wires (numbers and end codes).
    skControlPoint* AddSocket(const skPoint& p, const std::vector<std::int32_t>& wires,
                              const std::vector<std::int32_t>& ends)
    {
        auto* point = new skControlPoint(p, m_layer, m_group, 0, wires, ends);
        AppendControlPoint(point);
        return point;
    }

    skRect rect;
    bool affects3D = false;

protected:
    void ApplyMap(const PlanMap& map) override
    {
        const skPoint a = map.Apply(skPoint(rect.x1, rect.y1));
        const skPoint b = map.Apply(skPoint(rect.x2, rect.y2));
        rect = skRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        for (const auto& point : m_controlPoints)
            point->MoveFromTo(point->GetPosition(), map.Apply(point->GetPosition()));
        RecomputeBounds();
    }
};
