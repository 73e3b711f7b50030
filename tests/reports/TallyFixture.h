// A real document with floors, zones and parts placed on them, and the resources the tallies'
// headings and messages come from.
#pragma once

#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "parts/part/skPart.h"
#include "platform/resource/ResourceLibrary.h"
#include "reports/lists/TableSettings.h"

namespace tabletest {

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// (x, y) is the corner with the smallest coordinates, and w and h extend from it in the positive
// directions.
inline skPolygon Rect(double x, double y, double w, double h)
{
    return skPolygon({skPoint(x, y), skPoint(x + w, y), skPoint(x + w, y + h), skPoint(x, y + h)}, 1, 0, 0, 0);
}

// Tests place floors, zones and parts by coordinates and then run a tally on the document. The Add
// methods return the new element so that a test can adjust it further.
class TallyTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!m_resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // The call hands back the library that was current before, which is kept for TearDown to
        // put in place again.
        m_previous = platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skip in SetUp. m_previous is still null then, and
        // the current resources are left alone.
        if (m_previous)
            platform::resource::setCurrentResources(std::move(m_previous));
    }
    skFloor* AddFloor(const skPolygon& outline, const char* name1, const char* name2)
    {
        skFloor::Values values;
        values.name1 = Q(name1);
        values.name2 = Q(name2);
        auto* floor = new skFloor(outline, values);
        add(floor);
        return floor;
    }
    skZone* AddZone(const skPolygon& outline, int level, const char* name)
    {
        auto* zone = new skZone(outline, level, Q(name));
        add(zone);
        return zone;
    }
    // A part of 100 × 100 centred on (x, y).
    skPart* AddPart(const char* maker, const char* name, const char* number, double price, double x, double y)
    {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        part->SetMaker(Q(maker));
        part->SetName1(Q(name));
        part->SetProductNumber(Q(number));
        part->SetPrice(price);
        // Set here so that the part enters the totals without further steps in the test.
        part->SetCountedInTotal(1);
        add(part);
        // For (500, 500) the part covers 450 to 550 both ways. A test keeps it inside one zone by
        // leaving at least 50 to the zone's edge.
        part->SetBounds(skRect(x - 50, y - 50, x + 50, y + 50));
        return part;
    }

    doctest::LibraryResourcesScope m_resources;
    std::unique_ptr<platform::resource::ResourceLibrary> m_previous;
    TableSettings settings;
};

} // namespace tabletest
