// Doubles for the tests of ceilings, beams, pillars and zones: a document with
// a primitive list, the lock switches and a ceiling height; helpers that make
// outlines and add objects to the list. Include it in one source file per test binary.
#pragma once

#include "elements/ElementFixture.h"

#include "core/skPrimitiveList.h"
#include "elements/shell/IShellDocument.h"
#include "elements/polygon/skPolygon.h"

#include <QStringList>

#include <memory>
#include <set>
#include <vector>

// Exact comparison of plan points (point lists compared whole).
inline bool operator==(const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; }

namespace shelltest {

using platform::gdi::COLORREF;

class ShellDocument : public elementtest::ElementDocument, public IShellDocument, public IPrimitiveListDocument
{
public:
    ShellDocument() { list = &members; }
    bool IsLocked(Lock lock) const override { return locks.count(lock) != 0; }
    skCeilingValues GetCeilingSettings() const override { return ceilingSettings; }

    bool GetDimOtherLayers() const override { return false; }
    bool GetShowAllTexts() const override { return true; }
    bool GetShowPartAttributes() const override { return false; }
    bool IsPickFiltered(PickFilter) const override { return false; }
    double GetDefaultCeilingHeight() const override { return ceilingHeight; }
    std::uint64_t GetCurrentTrackID() const override { return 0; }
    void AssignPartTableNumber(skPrimitive&) override {}
    void RaisePartRemoved(int, std::uint64_t) override {}
    void RemoveOrphanContentsSets(const skPrimitiveList&) override {}

    skPrimitiveList members;
    std::set<Lock> locks;
    skCeilingValues ceilingSettings{QStringLiteral("設定"), 1, 2300, 120, 8, 9};
    double ceilingHeight = 2600.0;
};

// An outline polygon with a pen and a hatch, its bounds set.
inline skPolygon outline(const std::vector<skPoint>& points, COLORREF lineColor = 0x102030, std::uint8_t hatchStyle = 1,
                         COLORREF hatchColor = 0x405060)
{
    skPolygon p(0, lineColor, 3, 2, hatchStyle, 0, hatchColor, 7);
    p.m_points = points;
    skRect r;
    p.CalcBounds(r, nullptr);
    p.SetBounds(r);
    return p;
}

// Little-endian int32 values as stored.
inline QByteArray int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (std::int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

inline std::vector<skPoint> rectangle(double x1, double y1, double x2, double y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// An XML writer that keeps the element names and the attributes as "name=value" in call order.
struct RecordingXml : IXmlWriter
{
    XmlElementPtr AddChild(const XmlElementPtr&, const QString& name) override
    {
        names << name;
        return std::make_shared<IXmlElement>();
    }
    void SetNodeAttribute(const XmlElementPtr&, const QString& name, const QString& value) override
    {
        attributes << name + "=" + value;
    }
    QStringList names, attributes;
};

class ShellTest : public ::testing::Test
{
protected:
    ShellTest()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
    }
    // Adds an object to the document's list (which then owns it) with a new ID.
    template <class T>
    T* add(std::unique_ptr<T> object)
    {
        T* raw = object.release();
        document.members.AddTail(raw);
        return raw;
    }
    skPrimitiveList& list() { return document.members; }

    modeltest::ModelFixture model;
    ShellDocument document;
    elementtest::ElementApplication application;
};

} // namespace shelltest
