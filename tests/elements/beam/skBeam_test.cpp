// The beam: the rectangle kept through corner drags (and its rubber band),
// attribute changes, face colours, the oldest format, stored forms, CBS keys,
// and the rebuild of colour-following beams after a ceiling colour change.
#include "elements/ceiling/ShellFixture.h"

#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "platform/classlib/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using elementtest::doubles;
using modeltest::Image;
using platform::gdi::Op;
using shelltest::int32s;
using shelltest::outline;
using shelltest::rectangle;

// Each test builds fresh beams over the shell fixture's model and checks exact results: corners,
// stored bytes, run-time class, or which objects are still live in the list. Only the ceiling
// colour test puts its beams into the list; the others work on beams that the test owns itself.
class BeamTest : public shelltest::ShellTest
{
protected:
    // The two colours differ (5 and 6), so a swap or a lost one shows in the stored forms. The
    // flag is the only value that tests vary.
    std::unique_ptr<skBeam> beam(std::int32_t follows = 1)
    {
        return std::make_unique<skBeam>(outline(rectangle(0, 0, 1000, 300)),
                                        skBeam::Values{QStringLiteral("梁A"), 1, 2000, 300, 5, 6, follows});
    }
};

TEST_F(BeamTest, CornerDragsKeepAnAxisParallelRectangle)
{
    struct Case
    {
        int index;
        std::vector<skPoint> corners;
    };
    // The dragged corner takes the new point, its two neighbours take one coordinate each, and the
    // opposite corner stays. With index 0 at (-100, -50), corner 1 becomes (1000, -50), corner 3
    // becomes (-100, 300) and corner 2 remains (1000, 300).
    for (const Case& c : {Case{0, {{-100, -50}, {1000, -50}, {1000, 300}, {-100, 300}}},
                          Case{1, {{0, -50}, {900, -50}, {900, 300}, {0, 300}}},
                          Case{2, {{0, 0}, {900, 0}, {900, 400}, {0, 400}}},
                          Case{3, {{-100, 0}, {1000, 0}, {1000, 400}, {-100, 400}}}}) {
        auto b = beam();
        const skPoint to = c.index == 0 ? skPoint(-100, -50)
                           : c.index == 1 ? skPoint(900, -50)
                           : c.index == 2 ? skPoint(900, 400)
                                          : skPoint(-100, 400);
        b->SetPointAt(c.index, to);
        EXPECT_EQ(b->Points(), c.corners) << c.index;
        skRect r;
        b->GetBoundsRect(r);
        EXPECT_EQ(elementtest::edges(r), (elementtest::Edges{c.corners[0].x, c.corners[0].y, c.corners[2].x,
                                                             c.corners[2].y}))
            << "bounds recomputed";
    }
    auto b = beam();
    EXPECT_THROW(b->SetPointAt(4, {0, 0}), CInvalidArgException);
    EXPECT_THROW(b->SetPointAt(-1, {0, 0}), CInvalidArgException);
    // Index 0 exists in the triangle, so this refusal comes from the outline not having four
    // corners.
    auto triangle = std::make_unique<skBeam>(outline({{0, 0}, {10, 0}, {0, 10}}), skBeam::Values{QStringLiteral("t")});
    EXPECT_THROW(triangle->SetPointAt(0, {1, 1}), CInvalidArgException);

    platform::gdi::RecordingDC dc;
    b->DrawVertexDragFeedback({0, 0, 10, 0}, dc, 2, {900, 400}, 0);
    const auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 4u) << "the four sides";
    // At 10 plan units to the pixel, corner 1 of the dragged rectangle, (900, 0), lands on (90,
    // 0).
    EXPECT_EQ(lines[1].points.back(), (platform::gdi::Point{90, 0}));
    // The inverting pen mode lets a second identical drawing erase the band, and the context must
    // get its former mode back afterwards.
    EXPECT_EQ(lines[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    EXPECT_EQ(dc.State().rop2, platform::gdi::R2_COPYPEN);
    EXPECT_THROW(b->DrawVertexDragFeedback({0, 0, 10, 0}, dc, 7, {0, 0}, 0), CInvalidArgException);
}

TEST_F(BeamTest, AttributesFaceColourAndOldestFormat)
{
    auto b = beam();
    skBeam::AttrChange change;
    change.attr = b->GetAttr();
    change.attr.values.beamHeight = 450;
    // Changed without its set flag, so the beam must keep 2000.
    change.attr.values.bottomHeight = 1;
    change.attr.values.followsCeiling = 0;
    change.setBeamHeight = true;
    b->ApplyAttrChange(change);
    EXPECT_EQ(b->m_beamHeight, 450);
    EXPECT_EQ(b->m_bottomHeight, 2000);
    EXPECT_EQ(b->m_followsCeiling, 0) << "the flag is always taken";

    // Switched on again so that the clearing done by SetFaceColor can be seen.
    b->m_followsCeiling = 1;
    b->SetFaceColor({9, 1234});
    EXPECT_EQ(b->m_color1, 9);
    EXPECT_EQ(b->m_color2, 9);
    EXPECT_EQ(b->m_followsCeiling, 0);
    EXPECT_EQ(b->GetFaceColor(1234), -1);

    // The converted objects belong to the caller, hence the unique_ptr around each one.
    const std::vector<skPrimitive*> oldest = b->ConvertForOldFormat(SaveFormatVersion18);
    ASSERT_EQ(oldest.size(), 1u);
    const std::unique_ptr<skPrimitive> plain(oldest[0]);
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(skPolygon));
    EXPECT_EQ(static_cast<skPolygon*>(plain.get())->Points(), b->Points());
    const std::unique_ptr<skPrimitive> same(b->ConvertForOldFormat(SaveFormatVersion25)[0]);
    EXPECT_EQ(same->GetRuntimeClass(), RUNTIME_CLASS(skBeam));

    document.locks.insert(IShellDocument::LockBeams);
    EXPECT_FALSE(b->IsEditable());
}

TEST_F(BeamTest, StoredFormsRoundTrip)
{
    auto b = beam();
    for (int version : {103, 100}) {
        Image image(version);
        ASSERT_TRUE(b->LoadSaveOle(image.cs, true, -1));
        image.Reopen();
        // The count before the name is in two-byte units above version 100 (2, then four bytes)
        // and in single bytes at version 100 (3, then three bytes).
        const QByteArray name = version > 100 ? int32s({2}) + QByteArray::fromHex("81684100")
                                              : int32s({3}) + QByteArray::fromHex("97c041");
        // The whole stream is compared, so field order and widths are fixed: name, height method,
        // two heights as doubles, then both colours and the flag as 32-bit integers. The corners
        // are not in this stream, yet must come back on loading.
        EXPECT_EQ(elementtest::streamBytes(image, "Beam", "Beam").toHex(),
                  (name + int32s({1}) + doubles({2000, 300}) + int32s({5, 6, 1})).toHex());
        skBeam loaded;
        ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
        EXPECT_EQ(loaded.m_name, QStringLiteral("梁A"));
        EXPECT_EQ(loaded.Points(), b->Points());
        EXPECT_EQ(loaded.m_beamHeight, 300);
        EXPECT_EQ(loaded.m_followsCeiling, 1);
    }
    const QByteArray bytes = elementtest::archived(*b);
    skBeam fromArchive;
    ASSERT_TRUE(elementtest::fromArchive(bytes, fromArchive));
    EXPECT_EQ(fromArchive.m_color2, 6);
    EXPECT_EQ(fromArchive.m_name, QStringLiteral("梁A"));
    elementtest::expectEveryCutRefused<skBeam>(bytes);
}

TEST_F(BeamTest, CbsWritesTheCeilingKeysWithTheBeamHeight)
{
    auto b = beam();
    EXPECT_TRUE(elementtest::cbsText(*b).startsWith(QStringLiteral("[Beam]\r\nLayer=")));
    // Thickness carries m_beamHeight, here 300, and lengths are written with three decimals.
    EXPECT_TRUE(elementtest::cbsText(*b).endsWith(
        QStringLiteral("AutoHeight=0\r\nBottomHeight=2000.000\r\nThickness=300.000\r\n")));
}

TEST_F(BeamTest, CeilingColourChangesRebuildEveryColourFollowingBeam)
{
    auto* follower = add(beam(1));
    auto* own = add(beam(0));
    auto* ceiling = add(std::make_unique<skCeiling>(outline(rectangle(0, 0, 5000, 5000)),
                                                    skCeiling::Values{QStringLiteral("c")}));
    ceiling->m_lowerSlab = 40;
    // Taken before the colour change, because the clone is found by the id of the beam it
    // replaces; FindByID wants the low and high 32-bit halves separately.
    const std::uint64_t followerId = follower->m_id.GetValue();
    list().NextStep();

    ceiling->SetFaceColor({3, 41}); // the upper slab: no beam rebuilt
    EXPECT_TRUE(list().IsLive(follower));

    ceiling->SetFaceColor({3, 40});
    EXPECT_FALSE(list().IsLive(follower)) << "replaced by a clone";
    EXPECT_TRUE(list().IsLive(own));
    skPrimitive* rebuilt = list().FindByID(std::uint32_t(followerId), std::uint32_t(followerId >> 32));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, follower);
    EXPECT_EQ(static_cast<skBeam*>(rebuilt)->m_beamHeight, 300);

    skCeiling::AttrChange change;
    // The attributes are the ceiling's own, so no value differs. The set flags alone decide:
    // thickness leaves the beam in place, while the upper colour flag rebuilds it, although an
    // upper colour set through SetFaceColor did not.
    change.attr = ceiling->GetAttr();
    change.setThickness = true;
    ceiling->ApplyAttrChange(change);
    EXPECT_TRUE(list().IsLive(rebuilt)) << "no colour flag, no rebuild";
    change.setColorUpper = true;
    ceiling->ApplyAttrChange(change);
    EXPECT_FALSE(list().IsLive(rebuilt));
}

} // namespace
