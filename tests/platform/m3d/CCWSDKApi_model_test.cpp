// Loading models, parts, boundaries and attributes.

#include "M3dTestFiles.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform::m3d;
using namespace m3dtest;

namespace {

// Gives each test its own directory, file and API object, so parts loaded in one test cannot reach
// another. A failed ASSERT in SetUp keeps the test body from running.
class Loading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // 4 x 3 pixels need 12 colours. At 3 bytes a pixel the rows are 12 bytes and need no
        // padding, so the thumbnail has 54 + 36 = 90 bytes.
        thumb = makeBmp(4, 3, std::vector<std::uint32_t>(12, 0xFF808080));
        file = writeModelFile(deskModel(), thumb, {{{-1, 101}, "props"}});
        path = writeFile(dir, "desk.m3d", file);
    }

    QTemporaryDir dir;
    QByteArray thumb;
    // Kept in memory as well as on disk, so that file.mid(thumb.size()) can supply the model data
    // without its thumbnail.
    QByteArray file;
    QString path;
    CCWSDKApi api;
};

} // namespace

TEST_F(Loading, SummaryOfAPartFile)
{
    // The sequence the model summary and the property window run.
    ASSERT_EQ(api.Mmi_Initialize(), 0);
    int w = 0, h = 0, bits = 0, size = 0;
    ASSERT_EQ(api.Mmi_GetBmpSize(path, &w, &h, &bits, &size), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(size, thumb.size());

    QByteArray name;
    int out = 0;
    // The bitmap size from the previous call is passed on as the place where the model data
    // starts. With -1 as the target, the first load lands in part 0.
    const int index = api.Mmi_LoadFile(-1, path, &name, size, &out);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(name, "desk");
    EXPECT_EQ(out, 3);

    // Depth and height are both 70 here, so these checks would pass even with y and z exchanged;
    // the cabinet test has the sizes that tell them apart.
    PointF_t mn, mx, centre, extent;
    ASSERT_EQ(api.Mmi_GetPartsDefBoundary(index, &mn, &mx, &centre, &extent), 0);
    EXPECT_FLOAT_EQ(mx.x - mn.x, 120);
    EXPECT_FLOAT_EQ(mx.y - mn.y, 70);
    EXPECT_FLOAT_EQ(mx.z - mn.z, 70);
    EXPECT_FLOAT_EQ(extent.x, 120);
    EXPECT_FLOAT_EQ(centre.z, 35);

    const int model = api.Mmi_GetPartsModelIndex(index);
    ASSERT_GE(model, 0);
    const int attribute = api.Mmi_GetAttributeIndex(model);
    ASSERT_GE(attribute, 0);
    QByteArray text, maker;
    int kind = -1;
    EXPECT_EQ(api.Mmi_GetAttribute(attribute, &text, &kind), 0);
    EXPECT_EQ(text, "Desk W120");
    EXPECT_EQ(api.Mmi_GetMakerAttribute(attribute, &maker), 0);
    EXPECT_EQ(maker, "Korvath");

    // The Ex block forms address the loaded model.
    std::uint32_t blockSize = 0;
    EXPECT_EQ(api.Mmi_GetExtendBlockEx(index, 101, &blockSize), 0);
    EXPECT_EQ(blockSize, 5u);
    Mmt_PartsDefInfo info;
    // The call reports kNoDefinition and still fills the record, so a nonzero result does not mean
    // that info was left alone.
    EXPECT_EQ(api.Mmi_GetPartsDefInfoEx(index, &info), CCWSDKApi::kNoDefinition);
    EXPECT_EQ(info.unitCode, 1);
    ASSERT_NE(api.partsModel(index), nullptr);
    EXPECT_EQ(api.partsModel(index)->nodes.size(), 3u);

    EXPECT_EQ(api.Mmi_Terminate(), 0);
    // Terminating drops the loaded parts, so an index obtained earlier no longer resolves.
    EXPECT_EQ(api.Mmi_GetPartsModelIndex(index), CCWSDKApi::kFailed);
}

TEST_F(Loading, DefinitionBoundaryHasThePlanDepthOnZ)
{
    // The definition boundary gives the plan width on x, the plan depth on z and the height
    // on y; the parts' corners and the definition record keep the model's axes, z up.
    const QString cabinet = writeFile(dir, "cabinet.m3d", writeModelFile(cabinetModel(), thumb));
    // The load works without a prior Mmi_Initialize. The cabinet's width 120, depth 60 and height
    // 72 all differ, so an exchanged axis shows up.
    const int parts = api.Mmi_LoadFile(-1, cabinet, nullptr, 0, nullptr);
    ASSERT_GE(parts, 0);
    PointF_t p1, p2, centre, size;
    ASSERT_EQ(api.Mmi_GetPartsDefBoundary(parts, &p1, &p2, &centre, &size), 0);
    EXPECT_FLOAT_EQ(p2.x - p1.x, 120);
    EXPECT_FLOAT_EQ(p2.z - p1.z, 60);
    EXPECT_FLOAT_EQ(p2.y - p1.y, 72);
    // Depth runs from 20 to 80 on z, so the offset has to move to the new axis along with the
    // extent. Height runs from 0 to 72, which puts its centre at 36.
    EXPECT_FLOAT_EQ(p1.z, 20);
    EXPECT_FLOAT_EQ(centre.y, 36);
    EXPECT_FLOAT_EQ(size.z, 60);

    PointF_t lo, hi;
    // Corner 0 is the low one and corner 1 the high one. Here depth is back on y and height on z.
    ASSERT_EQ(api.Mmi_GetPartsBoundary(parts, 0, &lo), 0);
    ASSERT_EQ(api.Mmi_GetPartsBoundary(parts, 1, &hi), 0);
    EXPECT_FLOAT_EQ(hi.y - lo.y, 60);
    EXPECT_FLOAT_EQ(hi.z - lo.z, 72);
    Mmt_PartsDefInfo info;
    EXPECT_EQ(api.Mmi_GetPartsDefInfoEx(parts, &info), CCWSDKApi::kNoDefinition);
    EXPECT_FLOAT_EQ(info.boundary[1].y - info.boundary[0].y, 60);
    EXPECT_FLOAT_EQ(info.boundary[1].z - info.boundary[0].z, 72);
}

TEST_F(Loading, ChildPartsFromMemoryAndTheirCorners)
{
    // Part 0 can be a parent before anything is loaded. A new child gets an index above 0, and an
    // unknown parent gives a negative result.
    const int parts = api.Mmi_CreateChildParts(0);
    ASSERT_GT(parts, 0);
    EXPECT_LT(api.Mmi_CreateChildParts(999), 0);
    EXPECT_EQ(api.Mmi_SetPartsDisp(parts, 0), 0);
    EXPECT_FALSE(api.partsVisible(parts));
    EXPECT_TRUE(api.partsVisible(0));

    QByteArray name;
    // Loading into an existing part returns that part's own index. The thumbnail is cut off first,
    // so the model data starts at offset 0.
    EXPECT_EQ(api.Mmi_LoadFileFromMemory(parts, file.mid(thumb.size()), &name, 0, nullptr), parts);
    PointF_t lo, hi;
    ASSERT_EQ(api.Mmi_GetPartsBoundary(parts, 0, &lo), 0);
    ASSERT_EQ(api.Mmi_GetPartsBoundary(parts, 1, &hi), 0);
    EXPECT_FLOAT_EQ(hi.z - lo.z, 70);
    // The root's box takes in its children.
    ASSERT_EQ(api.Mmi_GetPartsBoundary(0, 1, &hi), 0);
    // Nothing was loaded into part 0 itself, so the 120 can only come from the child.
    EXPECT_FLOAT_EQ(hi.x, 120);
    EXPECT_EQ(api.Mmi_GetPartsBoundary(parts, 2, &hi), CCWSDKApi::kFailed);

    EXPECT_EQ(api.Mmi_SetCurrentParts(parts), 0);
    EXPECT_EQ(api.Mmi_SetCurrentParts(4711), CCWSDKApi::kNoParts);
    EXPECT_EQ(api.Mmi_SetCurrentParts(0), 0);

    // Bytes that are no model data leave the parts as they were.
    EXPECT_EQ(api.Mmi_LoadFileFromMemory(parts, "garbage", &name, 0, nullptr), CCWSDKApi::kCannotOpen);
    EXPECT_NE(api.partsModel(parts), nullptr);
    // The data is good this time; the load fails because part 77 was never created.
    EXPECT_EQ(api.Mmi_LoadFileFromMemory(77, file.mid(thumb.size()), &name, 0, nullptr), CCWSDKApi::kFailed);
}

TEST_F(Loading, SearchPathsFindRelativeFiles)
{
    // The bare name must not resolve from the working directory, or the first lookup would succeed
    // without a search path.
    const QString relative = QFileInfo(path).fileName();
    int size = 0;
    EXPECT_EQ(api.Mmi_GetBmpSize(relative, nullptr, nullptr, nullptr, &size), CCWSDKApi::kCannotOpen);
    EXPECT_EQ(api.Mmi_SetSearchPath(0, 0, dir.path()), 0);
    EXPECT_EQ(api.Mmi_GetBmpSize(relative, nullptr, nullptr, nullptr, &size), 0);
    EXPECT_EQ(api.Mmi_LoadFile(-1, relative, nullptr, size, nullptr), 0);
    EXPECT_EQ(api.Mmi_DeleteSearchPath(0, 0), 0);
    // The size is still right, so the refusal comes from the deleted path alone: the earlier
    // successful lookup must not be remembered.
    EXPECT_EQ(api.Mmi_LoadFile(-1, relative, nullptr, size, nullptr), CCWSDKApi::kCannotOpen);
}

TEST_F(Loading, LoadRefusals)
{
    // One byte too far skips the start of the model data, so the load is refused instead of
    // searching for the beginning.
    EXPECT_EQ(api.Mmi_LoadFile(-1, path, nullptr, thumb.size() + 1, nullptr), CCWSDKApi::kCannotOpen);
    // A picture whose size is the file length carries no model.
    const QString bare = writeFile(dir, "bare.m3d", thumb);
    int size = 0;
    EXPECT_EQ(api.Mmi_GetBmpSize(bare, nullptr, nullptr, nullptr, &size), 0);
    EXPECT_EQ(api.Mmi_LoadFile(-1, bare, nullptr, size, nullptr), CCWSDKApi::kCannotOpen);
    // A model without attribute or maker has no attribute index.
    M3dModel plain = deskModel();
    // Both texts have to go, because the index stands for attribute and maker together.
    plain.attribute.clear();
    plain.maker.clear();
    const QString plainPath = writeFile(dir, "plain.m3d", writeModelFile(plain));
    const int index = api.Mmi_LoadFile(-1, plainPath, nullptr, 0, nullptr);
    ASSERT_GE(index, 0);
    EXPECT_LT(api.Mmi_GetAttributeIndex(api.Mmi_GetPartsModelIndex(index)), 0);
    // A fresh child part exists but holds no model, which counts as a failure here and not as
    // index 0.
    EXPECT_EQ(api.Mmi_GetPartsModelIndex(api.Mmi_CreateChildParts(0)), CCWSDKApi::kFailed);
}

TEST_F(Loading, InstancesAreIndependent)
{
    CCWSDKApi other;
    ASSERT_EQ(api.Mmi_LoadFile(-1, path, nullptr, 0, nullptr), 0);
    EXPECT_EQ(other.Mmi_GetPartsModelIndex(0), CCWSDKApi::kFailed);
    // Terminating one object must leave the parts of the other loaded; state shared between
    // instances would break the check that follows.
    other.Mmi_Terminate();
    EXPECT_EQ(api.Mmi_GetPartsModelIndex(0), 0);
}
