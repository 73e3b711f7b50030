// A layout with a wire between two desks and a placed island pattern: the current format reopens
// it equal and silent; the older images keep free wires with their numbers and links; the oldest
// keeps lines and plain groups. A pattern naming a master the file lacks becomes a plain group,
// told once; a stored wire counter below the wires read moves past them.
#include "DocumentFixture.h"
#include "parts/PartMasters.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/wire/skWire.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/part/skPart.h"

#include <QDir>
#include <QFile>

using namespace doctest;

namespace {

// Fills one document with two linked desks, a routed wire and a placed pattern, then checks what
// survives saving and reopening in each format. The constructor builds the content, SaveAndReopen
// writes it and loads it into a second CCorbelDoc, and the free functions below the class collect
// what that second document holds. The tests compare the result with the literals of the
// constructor or with the fixture's own document, which stays open throughout. The application
// object points at a single document, so the helper switches it around the load.
class WiresAndPatternsFileTest : public DocumentTest
{
protected:
    WiresAndPatternsFileTest()
    {
        // release() gives up the smart pointer's hold on the master; the returned index both
        // fetches it for each desk and is kept in m_masterIndex.
        const int desk = document->AddPartMaster(parttest::MakeDesk().release());
        auto place = [&](double x, std::int32_t end) {
            auto* part = new skPart(document->GetPartMasterAt(desk), 0, 5, nullptr, 0.0, 0.0);
            part->m_masterIndex = desk;
            part->m_position = skPoint(x, 0);
            // The point lies on an end of the wire: x = 3000 gives (3600, 300), the wire's last
            // point. The wire does not exist yet, so its number is 0 for now; end is 0 where the
            // wire starts and 1 where it stops.
            part->AppendControlPoint(new skControlPoint(skPoint(x + 600, 300), 5, 0, 0, {0}, {end}));
            add(part);
            return part;
        };
        first = place(0, 0);
        second = place(3000, 1);
        wire = new skWire(skPolyline(8, 0, 1, 0xFF, {{600, 300}, {600, 1000}, {3600, 1000}, {3600, 300}}),
                          skWire::kRouted);
        wire->m_radius = 100;
        add(wire);
        // The number exists once the wire is built, so the 0 in each desk's point is replaced
        // here. Without this the links would name no wire of the document.
        for (skPart* part : {first, second})
            part->m_controlPoints[0]->ReplaceLinkedId(0, wire->GetWireNumber());

        auto* pattern = new skLayoutMaster;
        pattern->m_name = QStringLiteral("島A");
        pattern->m_spanX = 1200;
        pattern->m_spanY = 800;
        pattern->SetPartCount(1);
        pattern->m_partMasters[0] = parttest::MakeDesk();
        pattern->m_partScaleX[0] = pattern->m_partScaleY[0] = pattern->m_partScaleZ[0] = 1;
        layout = new skLayout(&list(), 5, QString());
        layout->m_masterIndex = document->AddLayoutMaster(pattern);
        // The pointer is set by hand to agree with m_masterIndex; a reopened layout has to regain
        // it from the load.
        layout->m_pMaster = pattern;
        layout->m_columns = 2;
        layout->m_anchor = skPoint(0, -5000);
        layout->m_angle = 90;
        list().NextStep();
        // Two columns by one row of a one-desk pattern give the two group members the tests count.
        // M_PI / 2 is the same quarter turn in radians that m_angle holds as 90 degrees.
        pattern->GenerateParts(list(), 2, 1, 5, layout->m_group, &document->GetPartMasters(), layout->m_anchor,
                               M_PI / 2);
        add(layout);
    }

    // Returns a document of its own that the caller keeps. The checks are EXPECTs, so a failed
    // save or open is reported and the tests still get a document to look at.
    std::unique_ptr<CCorbelDoc> SaveAndReopen(std::int32_t selector, const QString& name)
    {
        const QString target = path(name);
        document->SetSaveFormatSelector(selector);
        EXPECT_TRUE(document->DoSave(target, false));
        // The selector stays set on the document after a save, so it is put back to keep the
        // fixture from remaining in an older format.
        document->SetSaveFormatSelector(SaveFormatCurrent);
        // The layout reader's fuzz corpus keeps these layouts as seeds.
        if (const QString seeds = qEnvironmentVariable("TESSARO_WRITE_FUZZ_SEEDS"); !seeds.isEmpty()) {
            const QString seed = QDir(seeds).filePath(QStringLiteral("wires-and-patterns-") + name);
            // QFile::copy does not overwrite, so a seed left by an earlier run has to go first.
            QFile::remove(seed);
            EXPECT_TRUE(QFile::copy(target, seed));
        }
        auto reopened = std::make_unique<CCorbelDoc>();
        // The load runs with the new document as the application's current one. Afterwards the
        // pointer goes back to the fixture's document, as the reopened one may be destroyed while
        // the fixture is still in use.
        application.document = reopened.get();
        EXPECT_TRUE(reopened->OnOpenDocument(target));
        application.document = document.get();
        return reopened;
    }

    skPart* first = nullptr;
    skPart* second = nullptr;
    skWire* wire = nullptr;
    skLayout* layout = nullptr;
};

// dynamic_cast accepts derived classes too, so asking for a base class also counts its subclasses.
// The pointers are borrowed from the document and must not outlive it.
template <class T>
std::vector<T*> live(CCorbelDoc& document)
{
    std::vector<T*> out;
    for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
        if (auto* typed = dynamic_cast<T*>(object))
            out.push_back(typed);
    return out;
}

// The wire numbers the live parts' connection points name.
std::vector<std::int32_t> linkedNumbers(CCorbelDoc& document)
{
    // Repeats are kept: two desks linked to one wire give its number twice, so a lost link shows
    // as a shorter list.
    std::vector<std::int32_t> numbers;
    for (skPart* part : live<skPart>(document))
        for (const auto& point : part->m_controlPoints)
            numbers.insert(numbers.end(), point->GetWireNumbers().begin(), point->GetWireNumbers().end());
    return numbers;
}

} // namespace

TEST_F(WiresAndPatternsFileTest, TheCurrentFormatReopensWiresAndPatternsEqual)
{
    const std::int32_t number = wire->GetWireNumber();
    auto reopened = SaveAndReopen(SaveFormatCurrent, QStringLiteral("wired.q3d"));
    EXPECT_TRUE(reopened->GetLoadWarnings().isEmpty()) << reopened->GetLoadWarnings().join(u'\n').toStdString();
    const auto wires = live<skWire>(*reopened);
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires[0]->GetWireNumber(), number);
    EXPECT_EQ(wires[0]->m_wireType, skWire::kRouted);
    EXPECT_EQ(wires[0]->m_radius, 100);
    EXPECT_EQ(wires[0]->m_points.size(), 4u);
    EXPECT_EQ(linkedNumbers(*reopened), (std::vector<std::int32_t>{number, number}));
    // A counter above the loaded number keeps the next new wire from sharing it.
    EXPECT_GT(reopened->GetNextWireNumber(), number);

    const auto layouts = live<skLayout>(*reopened);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0]->m_columns, 2);
    EXPECT_EQ(layouts[0]->m_angle, 90);
    EXPECT_EQ(layouts[0]->m_anchor.y, -5000);
    ASSERT_NE(layouts[0]->m_pMaster, nullptr) << "linked to its master after loading";
    EXPECT_EQ(layouts[0]->m_pMaster->GetName(), QStringLiteral("島A"));
    EXPECT_EQ(layouts[0]->GetMembers().size(), 2u);
}

TEST_F(WiresAndPatternsFileTest, OlderFormatsKeepWhatTheyCan)
{
    const std::int32_t number = wire->GetWireNumber();
    // Read before the saves, so the comparison after the loop shows whether writing an older image
    // drew numbers from the live document.
    const std::int32_t next = document->GetNextWireNumber();
    for (const std::int32_t selector : {SaveFormatVersion28, SaveFormatVersion25}) {
        SCOPED_TRACE(selector);
        auto reopened = SaveAndReopen(selector, QStringLiteral("older%1.q3d").arg(selector));
        const auto wires = live<skWire>(*reopened);
        ASSERT_EQ(wires.size(), 1u);
        EXPECT_EQ(wires[0]->m_wireType, skWire::kFree) << "the older images keep free wires";
        EXPECT_EQ(wires[0]->GetWireNumber(), number) << "with the numbers their links name";
        EXPECT_EQ(linkedNumbers(*reopened), (std::vector<std::int32_t>{number, number}));
        EXPECT_EQ(live<skLayout>(*reopened).size(), 1u);
    }
    EXPECT_EQ(document->GetNextWireNumber(), next) << "saving takes no numbers";

    auto oldest = SaveAndReopen(SaveFormatVersion18, QStringLiteral("oldest.q3d"));
    EXPECT_TRUE(live<skWire>(*oldest).empty());
    EXPECT_TRUE(live<skLayout>(*oldest).empty());
    EXPECT_EQ(live<skGroup>(*oldest).size(), 1u) << "the pattern as a plain group";
    EXPECT_FALSE(live<skPolyline>(*oldest).empty()) << "the wire as a line";
}

TEST_F(WiresAndPatternsFileTest, UnknownPatternsAndALowWireCounterAreMended)
{
    // Only the index is changed; m_pMaster still points at the pattern, and the reopened file has
    // to cope with an index that finds no master.
    layout->m_masterIndex = 4;
    document->SetNextWireNumber(1);
    auto reopened = SaveAndReopen(SaveFormatCurrent, QStringLiteral("mended.q3d"));
    EXPECT_EQ(reopened->GetLoadWarnings(),
              QStringList{DocumentMessages::Text(DocumentMessages::PatternsKeptAsGroups).arg(1)});
    EXPECT_TRUE(live<skLayout>(*reopened).empty());
    const auto groups = live<skGroup>(*reopened);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetMembers().size(), 2u) << "the members stay, grouped";
    // The stored counter of 1 is not above the wire's number, so the load has to continue from the
    // highest number read plus one.
    EXPECT_EQ(reopened->GetNextWireNumber(), wire->GetWireNumber() + 1);
}
