// The layout's island patterns: the document keeps one copy of equal patterns and
// carries them through every save format that has room for them.
#include "DocumentFixture.h"
#include "ImageEditing.h"
#include "parts/PartMasters.h"

#include "elements/polyline/skPolyline.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMasterArray.h"

using namespace doctest;

namespace {

// Builds a pattern of two desks whose values depend on name and span alone, so two calls with the
// same arguments give equal patterns. The caller owns the result until it releases it to
// AddLayoutMaster.
std::unique_ptr<skLayoutMaster> Pattern(const QString& name, double span)
{
    auto pattern = std::make_unique<skLayoutMaster>();
    pattern->m_name = name;
    pattern->m_spanX = span;
    pattern->m_spanY = 1800;
    pattern->m_gapLeft = 10, pattern->m_extTop = 600;
    // The boundary lies evenly about the origin: a span of 1200 gives -600 to 600 beside the fixed
    // -900 to 900, half of 1800 each way.
    pattern->m_boundary = {-900, 900, -span / 2, span / 2};
    // The count comes first, as the loop then fills the arrays of the parts by index.
    pattern->SetPartCount(2);
    for (std::size_t i = 0; i < 2; ++i) {
        pattern->m_partMasters[i] = parttest::MakeDesk();
        // The two parts differ in position, angle, place and reversal: the first has (0, -450.5),
        // 0 degrees, EveryCell and 0, the second (100, -450.5), 180 degrees, TopRow and 1.
        pattern->m_partPositions[i] = skPoint(100.0 * double(i), -450.5);
        pattern->m_partAngles[i] = 180.0 * double(i);
        pattern->m_partScaleX[i] = pattern->m_partScaleY[i] = pattern->m_partScaleZ[i] = 1;
        pattern->m_partPlaces[i] = i ? skLayoutMaster::TopRow : skLayoutMaster::EveryCell;
        pattern->m_partReversed[i] = int(i);
    }
    // Only the second part gets a Japanese name, which shows whether text inside a nested master
    // survives a save.
    pattern->m_partMasters[1]->Name1 = QStringLiteral("椅子");
    return pattern;
}

// Adds to the document fixture a way to put a pattern in use, without which a save would drop it.
class IslandPatternsTest : public DocumentTest
{
protected:
    // A placed pattern that uses the master: a save keeps only the masters in use.
    void PlaceUsing(int index)
    {
        // Index and pointer are set together and must name the same master, so the master has to
        // be in the document before this is called.
        auto* layout = new skLayout(&list(), 5, QString());
        layout->m_masterIndex = index;
        layout->m_pMaster = document->GetLayoutMaster(index);
        add(layout);
    }
};

TEST_F(IslandPatternsTest, AnEqualPatternIsKeptOnceAndANewLayoutHasNone)
{
    skLayoutMaster* first = Pattern(QStringLiteral("島A"), 1200).release();
    EXPECT_EQ(document->AddLayoutMaster(first), 0);
    EXPECT_EQ(document->AddLayoutMaster(Pattern(QStringLiteral("島B"), 1600).release()), 1);
    EXPECT_EQ(document->AddLayoutMaster(Pattern(QStringLiteral("島A"), 1200).release()), 0)
        << "an equal pattern: the one in use is kept, the given one deleted";
    // Adding the stored pointer again must not take the path that deletes an equal pattern, or the
    // document would be left with a dangling master.
    EXPECT_EQ(document->AddLayoutMaster(first), 0) << "the master in use itself";
    ASSERT_EQ(document->GetLayoutMasters().GetSize(), 2);
    EXPECT_EQ(document->GetLayoutMaster(0), first);
    EXPECT_EQ(document->GetLayoutMaster(1)->GetName(), QStringLiteral("島B"));
    // An index past the end or below zero answers null.
    EXPECT_EQ(document->GetLayoutMaster(2), nullptr);
    EXPECT_EQ(document->GetLayoutMaster(-1), nullptr);

    document->OnNewDocument();
    EXPECT_EQ(document->GetLayoutMasters().GetSize(), 0);
}

TEST_F(IslandPatternsTest, EveryFormatWithRoomForThemReopensThemEqual)
{
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}}));
    document->AddLayoutMaster(Pattern(QStringLiteral("島A"), 1200).release());
    document->AddLayoutMaster(Pattern(QStringLiteral("窓際の島"), 1600).release());
    // Both patterns are placed, so none of the saves below drops one and the array stays at two
    // for the comparison.
    PlaceUsing(0);
    PlaceUsing(1);
    // A reference to the document's live array, not a copy taken before the saves.
    const skLayoutMasterArray& saved = document->GetLayoutMasters();
    struct Format
    {
        std::int32_t selector;
        bool carried; // the oldest format has no room for island patterns, and says so
    };
    for (const Format format : {Format{SaveFormatCurrent, true}, Format{SaveFormatVersion28, true},
                                Format{SaveFormatVersion25, true}, Format{SaveFormatVersion18, false}}) {
        SCOPED_TRACE(format.selector);
        const QString target = path(QStringLiteral("islands%1.q3d").arg(format.selector));
        // Cleared for each format, so the messages compared below come from this save alone.
        host.messages.clear();
        document->SetSaveFormatSelector(format.selector);
        ASSERT_TRUE(document->DoSave(target, false));
        document->SetSaveFormatSelector(SaveFormatCurrent);
        EXPECT_EQ(host.messages, format.carried ? QStringList() : QStringList{DocumentMessages::Text(DocumentMessages::NotKeptInFormat).arg(
                                     DocumentMessages::Text(DocumentMessages::IslandPatterns))});

        auto reopened = std::make_unique<CCorbelDoc>();
        // The model reaches its document through the application, so the reopened one is installed
        // while it loads. The first is put back afterwards, as the reopened one is destroyed at
        // the end of each round.
        application.document = reopened.get();
        ASSERT_TRUE(reopened->OnOpenDocument(target));
        application.document = document.get();
        EXPECT_TRUE(reopened->GetLoadWarnings().isEmpty());
        const skLayoutMasterArray& read = reopened->GetLayoutMasters();
        // The size is asserted first because the loop uses the same index in both arrays; for the
        // oldest format it is 0 and the loop does not run.
        ASSERT_EQ(read.GetSize(), format.carried ? saved.GetSize() : 0);
        for (qsizetype i = 0; i < read.GetSize(); ++i) {
            EXPECT_TRUE(read.GetAt(i)->IsEqual(*saved.GetAt(i))) << "pattern " << i;
            EXPECT_EQ(read.GetAt(i)->m_partMasters[1]->Name1, QStringLiteral("椅子"));
        }
    }
}

TEST_F(IslandPatternsTest, ASaveKeepsOnlyThePatternsInUse)
{
    document->AddLayoutMaster(Pattern(QStringLiteral("島A"), 1200).release());
    document->AddLayoutMaster(Pattern(QStringLiteral("島B"), 1600).release());
    // Only the second pattern, at index 1, is in use.
    PlaceUsing(1);
    ASSERT_TRUE(document->DoSave(path(QStringLiteral("used.q3d")), false));
    // The save drops the unused pattern from the open document too, not just from the file, so the
    // second moves from index 1 to 0.
    ASSERT_EQ(document->GetLayoutMasters().GetSize(), 1);
    EXPECT_EQ(document->GetLayoutMaster(0)->GetName(), QStringLiteral("島B"));
    for (skPrimitive* object : list().GetAliveMembers())
        if (const auto* layout = dynamic_cast<const skLayout*>(object))
            EXPECT_EQ(layout->m_masterIndex, 0) << "the pattern follows its master";
}

TEST_F(IslandPatternsTest, AMissingPatternIsReported)
{
    document->AddLayoutMaster(Pattern(QStringLiteral("島A"), 1200).release());
    document->AddLayoutMaster(Pattern(QStringLiteral("島B"), 1600).release());
    PlaceUsing(0);
    PlaceUsing(1);
    const QString saved = path(QStringLiteral("islands.q3d"));
    ASSERT_TRUE(document->DoSave(saved, false));
    const QString damaged = path(QStringLiteral("damaged.q3d"));
    // Takes the first pattern's element out of the image and leaves the rest of the array as it
    // was saved.
    WriteFile(damaged, RemoveElement(fileBytes(saved), {"LayoutMasterArray", "LayoutMaster.0"}));
    auto reopened = std::make_unique<CCorbelDoc>();
    application.document = reopened.get();
    // The open still succeeds; the loss is told as a load warning.
    EXPECT_TRUE(reopened->OnOpenDocument(damaged));
    application.document = document.get();
    EXPECT_EQ(reopened->GetLoadWarnings(),
              QStringList{DocumentMessages::Text(DocumentMessages::IslandPatternsLeftEmpty).arg(1)});
    // The lost pattern leaves its slot behind. If the array closed up, a layout that stores index
    // 1 would no longer find its master.
    ASSERT_EQ(reopened->GetLayoutMasters().GetSize(), 2) << "the second keeps its index";
    EXPECT_TRUE(reopened->GetLayoutMaster(1)->IsEqual(*document->GetLayoutMaster(1)));
}

} // namespace
