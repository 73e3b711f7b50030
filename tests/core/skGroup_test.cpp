// Groups: which objects are members, the bounds they give, both stored forms
// of the group's name, and drawing the group as a whole with its frame and
// corner handles.
#include "PrimitiveListFixtures.h"

#include "core/skGroup.h"
#include "platform/classlib/MemFile.h"

#include <cfloat>

using platform::gdi::Op;
using platform::gdi::RGB;
using platform::storage::MemoryBlock;

namespace {

std::array<double, 4> edges(const skRect& r) { return {r.x1, r.y1, r.x2, r.y2}; }
using Edges = std::array<double, 4>;

class GroupTest : public PrimitiveListTest
{
protected:
    // A group with members a (0,0)-(10,10) and b (20,0)-(30,10) on layer 4.
    void SetUp() override
    {
        PrimitiveListTest::SetUp();
        group = Put(new skGroup(&list, 4, QStringLiteral("会議")));
        a = Join(Add(4, {0, 0, 10, 10}, "a"));
        b = Join(Add(4, {20, 0, 30, 10}, "b"));
        Refresh();
    }
    // Moving by nothing makes the group take its bounds from the members again.
    void Refresh() { group->MoveBy(0, 0); }
    template <class T>
    T* Join(T* object)
    {
        object->m_group = group->m_group;
        return object;
    }
    skGroup* group = nullptr;
    TestBox* a = nullptr;
    TestBox* b = nullptr;
};

} // namespace

TEST_F(GroupTest, MembersAreTheLiveObjectsOfItsNumberThatAreNotGroups)
{
    Add(4, {50, 50, 60, 60});                        // no group
    Join(Put(new skGroup(&list, 4, ""))); // a group never is a member
    list.NextStep();
    Join(Add(4, {-100, -100, 0, 0}))->MarkDeleted(list);
    EXPECT_EQ(group->GetMembers(), (std::vector<skPrimitive*>{a, b}));
    EXPECT_FALSE(group->HasWallMember());

    auto* wall = Join(Put(new TestWall(4, {0, 0, 1, 1})));
    EXPECT_TRUE(group->HasWallMember());
    list.NextStep();
    wall->MarkDeleted(list);
    EXPECT_FALSE(group->HasWallMember());
}

TEST_F(GroupTest, BoundsUniteTheMembersAndTheDrawnAreaAddsParts)
{
    EXPECT_EQ(edges(group->m_bounds), (Edges{0, 0, 30, 10}));
    a->m_drawMargin = 50; // only parts widen the drawn area
    skRect drawn;
    group->GetDrawRect(drawn);
    EXPECT_EQ(edges(drawn), (Edges{0, 0, 30, 10}));
    auto* part = Join(Put(new TestPart(4, {25, 5, 40, 8}, 700)));
    part->m_drawMargin = 1;
    Refresh();
    group->GetDrawRect(drawn);
    EXPECT_EQ(edges(group->m_bounds), (Edges{0, 0, 40, 10}));
    EXPECT_EQ(edges(drawn), (Edges{0, 0, 41, 10}));

    // A member without extent (a part without its master answers an inverted box) adds nothing,
    // whether it comes first or is the group's only member: a group of such members alone has
    // empty bounds, not a grip spread over the whole plan.
    auto* other = Put(new skGroup(&list, 4, QStringLiteral("書庫")));
    Add(4, {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX})->m_group = other->m_group;
    other->MoveBy(0, 0);
    EXPECT_EQ(edges(other->m_bounds), (Edges{}));
    Add(4, {70, 80, 90, 95})->m_group = other->m_group;
    other->MoveBy(0, 0);
    EXPECT_EQ(edges(other->m_bounds), (Edges{70, 80, 90, 95}));
    EXPECT_EQ(edges(group->m_bounds), (Edges{0, 0, 40, 10}));

    // Without members the bounds are empty; without a list they are left alone.
    list.NextStep();
    group->MarkDeleted(list);
    Refresh();
    EXPECT_EQ(edges(group->m_bounds), (Edges{}));
    skGroup loose;
    skRect kept(1, 2, 3, 4);
    loose.CalcBounds(kept, nullptr);
    EXPECT_EQ(edges(kept), (Edges{1, 2, 3, 4}));
}

TEST_F(GroupTest, NameIsStoredAsCountedUtf16InBothForms)
{
    // The storage form: "Group.3" holds the base and a stream of the same name.
    auto block = MemoryBlock::allocate(0);
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.CreateOnHGlobal(block));
        cs.m_version = 103; // the current format: texts in UTF-16
        EXPECT_TRUE(group->LoadSaveOle(cs, true, 3));
        cs.Close();
    }
    CCompoundStorage cs;
    ASSERT_TRUE(cs.OpenOnHGlobal(block));
    cs.m_version = 103;
    ASSERT_TRUE(cs.OpenStorage(u"Group.3"));
    ASSERT_TRUE(cs.OpenStream(u"Group.3"));
    QByteArray text(int(cs.m_stream->Size()), '\0');
    cs.m_stream->Read(text.data(), std::uint32_t(text.size()));
    EXPECT_EQ(text, QByteArray::fromHex("020000001a4f708b"));
    cs.LeaveStorage();
    skGroup loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(cs, false, 3));
    EXPECT_EQ(loaded.m_name, group->m_name);
    EXPECT_EQ(loaded.m_group, group->m_group);
    EXPECT_TRUE(loaded.LoadSaveOle(cs, false, 4)); // missing: nothing read, still success
    EXPECT_EQ(loaded.m_name, group->m_name);

    // The archive form: the base, then the name in the tagged UTF-16 string form.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        group->Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = file.Detach();
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("fffeff021a4f708b")));
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    skGroup fromArchive;
    fromArchive.Serialize(ar);
    EXPECT_EQ(fromArchive.m_name, group->m_name);
    EXPECT_EQ(edges(fromArchive.m_bounds), edges(group->m_bounds));
}

TEST_F(GroupTest, CloneKeepsTheListButNotTheName)
{
    std::unique_ptr<skPrimitive> copy(group->Clone());
    auto* clone = dynamic_cast<skGroup*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_list, &list);
    EXPECT_TRUE(clone->m_name.isEmpty());
    EXPECT_EQ(clone->m_group, group->m_group);
}

TEST_F(GroupTest, DrawsItsMembersThenTheDottedFrameAndRoundCornerHandles)
{
    const ViewTransform view{10, 0, 2, 0}; // device = (plan - origin) / scale
    struct Case
    {
        const char* what;
        int selection; // 0 none, 1 selected, 2 primary
        int style;
        const skMatrix2D* matrix;
        int frameColor; // -1: no frame
        int handles;
    };
    const skMatrix2D shift(1, 0, 0, 1, 20, 0);
    const std::vector<Case> cases{
        {"not selected: members only", 0, 0, nullptr, -1, 0},
        {"selected: blue", 1, 0, nullptr, int(RGB(0, 0, 255)), 4},
        {"primary: red", 2, 0, nullptr, int(RGB(255, 0, 0)), 4},
        {"outline style: no handles", 2, 1, nullptr, int(RGB(255, 0, 0)), 0},
        {"moved by a matrix", 1, 0, &shift, int(RGB(0, 0, 255)), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group->Deselect();
        if (c.selection == 1)
            group->Select();
        else if (c.selection == 2)
            group->SelectPrimary();
        platform::gdi::RecordingDC dc;
        group->Draw(view, dc, 1, c.style, c.matrix, 77);

        const QString member = QStringLiteral(":%1:77:1").arg(c.style);
        EXPECT_EQ(Drawn(dc), (std::vector<QString>{"a" + member, "b" + member}));
        const int dx = c.matrix ? 10 : 0;
        const std::vector<platform::gdi::Point> corners{{-5 + dx, 0}, {10 + dx, 0}, {10 + dx, 5}, {-5 + dx, 5}};
        const auto frames = dc.CallsOf(Op::Polyline);
        ASSERT_EQ(frames.size(), c.frameColor < 0 ? 0u : 1u);
        if (!frames.empty()) {
            EXPECT_EQ(frames[0].points, (std::vector<platform::gdi::Point>{corners[0], corners[1], corners[2],
                                                                          corners[3], corners[0]}));
            EXPECT_EQ(frames[0].state.pen.Kind(), platform::gdi::PS_DOT);
            EXPECT_EQ(int(frames[0].state.pen.color), c.frameColor);
        }
        const auto handles = dc.CallsOf(Op::Ellipse);
        ASSERT_EQ(int(handles.size()), c.handles);
        for (int i = 0; i < c.handles; ++i) {
            const platform::gdi::Point p = corners[std::size_t(i)];
            EXPECT_EQ(handles[std::size_t(i)].rect, (platform::gdi::Rect{p.x - 3, p.y - 3, p.x + 4, p.y + 4}));
            EXPECT_EQ(int(handles[std::size_t(i)].state.brush.color), c.frameColor);
        }
    }
}

TEST_F(GroupTest, CornerHandlesAreHitOnlyOnASelectedGroup)
{
    platform::gdi::RecordingDC dc;
    const ViewTransform view;
    int index = -1;
    EXPECT_EQ(group->HitTestHandle(dc, view, {0, 0}, index), nullptr);
    group->Select();
    struct Case
    {
        platform::gdi::Point point;
        int index; // -1: no corner
    };
    // Corners (0,0), (30,0), (30,10), (0,10); boxes from -s-1 to below +s+2 with s = 3.
    for (const Case& c : std::vector<Case>{{{-4, -4}, 0}, {{4, 4}, 0}, {{5, 0}, -1}, {{26, 13}, 2}, {{34, -4}, 1},
                                           {{35, 0}, -1}, {{0, 14}, 3}, {{15, 5}, -1}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        index = -1;
        skPrimitive* hit = group->HitTestHandle(dc, view, c.point, index);
        EXPECT_EQ(hit, c.index < 0 ? nullptr : group);
        EXPECT_EQ(index, c.index);
    }
}
