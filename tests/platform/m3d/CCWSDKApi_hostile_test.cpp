// Damaged and hostile part model files: every call answers an error, nothing crashes, and a
// write never touches the file.

#include "M3dTestFiles.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform::m3d;
using namespace m3dtest;

namespace {

// The undamaged file the cases start from: a 58-byte bitmap followed by model data with two
// blocks. There must be two, since one case gives the second block the key of the first.
QByteArray goodFile()
{
    return writeModelFile(deskModel(), makeBmp(1, 1, {0xFFFFFFFF}), {{{-1, 101}, "props"}, {{-1, 1}, "sym"}});
}

// Overwrites four bytes, little-endian, at an absolute offset in a fresh good file. The offset
// must leave four bytes before the end, as nothing checks it here.
QByteArray patched(qsizetype at, quint32 value)
{
    QByteArray f = goodFile();
    qToLittleEndian<quint32>(value, f.data() + at);
    return f;
}

struct Hostile
{
    const char* what;
    QByteArray bytes;
};

std::vector<Hostile> hostileFiles()
{
    const QByteArray good = goodFile();
    // 54 header bytes plus one row of 3 bytes padded to 4 make 58. The stored directory offset
    // counts from here, so p is added to get a file position.
    const qsizetype p = 58; // a 1x1 thumbnail
    QByteArray duplicated = good;
    // Point the second directory entry at the first entry's key.
    const qsizetype dir = qFromLittleEndian<quint32>(good.constData() + p + 20) + p;
    // A directory entry has 16 bytes: an 8-byte key, the offset at 8 and the length at 12. Copying
    // just the key leaves the second entry's range intact, so the repeated key is the sole damage.
    std::memcpy(duplicated.data() + dir + 16, good.constData() + dir, 8);
    QByteArray badModel = good;
    qToLittleEndian<quint32>(0x7FFFFFF0u, badModel.data() + p + 32 + 4); // first chunk's length
    // Some values also probe the range arithmetic: directory offset 0xFFFFFFF0 plus 58 would wrap
    // to 42 in 32 bits and seem to lie inside the file. Block offset 4 is inside the file but
    // falls within the 32-byte header.
    return {
        {"empty", {}},
        {"five bytes", good.left(5)},
        {"no BM signature", QByteArray("XX") + good.mid(2)},
        {"bitmap size past the end", patched(2, quint32(good.size()) + 1)},
        {"bitmap size inside its own header", patched(2, 4)},
        {"bitmap only", good.left(p)},
        {"wrong magic", patched(p, 0x44334D58)},
        {"unknown version", patched(p + 4, 7)},
        {"truncated header", good.left(p + 20)},
        {"model section past the end", patched(p + 16, 0x7FFFFFFF)},
        {"directory past the end", patched(p + 20, 0xFFFFFFF0u)},
        {"huge block count", patched(p + 24, 0xFFFFFFFFu)},
        {"block offset past the end", patched(dir + 8, 0xFFFFFF00u)},
        {"block length past the end", patched(dir + 12, 0x7FFFFFFF)},
        {"block over the header", patched(dir + 8, 4)},
        {"duplicated block", duplicated},
        {"model chunk past the end", badModel},
        {"truncated at the end", good.left(good.size() - 1)},
    };
}

} // namespace

TEST(HostileFiles, EveryCallFailsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CCWSDKApi api;
    const QString good = writeFile(dir, "good.m3d", goodFile());
    std::uint32_t size = 0;
    // The undamaged file must answer first, with 5 for "props"; otherwise the errors below could
    // come from a missing block instead of the damage.
    ASSERT_EQ(api.Mmi_GetExtendBlock(good, -1, 101, &size), 0);
    ASSERT_EQ(size, 5u);

    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.what);
        const QString path = writeFile(dir, "hostile.m3d", h.bytes);
        EXPECT_NE(api.Mmi_GetExtendBlock(path, -1, 101, &size), 0);
        QByteArray data;
        EXPECT_NE(api.Mmi_GetExtendBlockData(path, -1, 101, &data), 0);
        Mmt_PartsDefInfo info;
        EXPECT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), CCWSDKApi::kCannotOpen);
        EXPECT_LT(api.Mmi_LoadFile(-1, path, nullptr, 0, nullptr), 0);
        EXPECT_LT(api.Mmi_OpenExtendBlock(path, 1, nullptr, nullptr, nullptr), 0);
        int handle = 0;
        EXPECT_NE(api.Mmi_GetSymbolBlockHandle(path, &handle), 0);
        EXPECT_NE(api.Mmi_GetLimitedWireSymbolHandle(path, &handle, 3, 1000), 0);
        EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 101, "new"), CCWSDKApi::kCannotOpen);
        EXPECT_EQ(readFile(path), h.bytes);
        M3dModel model;
        EXPECT_NE(readModelFile(h.bytes, model), M3dError::None);
    }
}

TEST(HostileFiles, BitmapSizeQueryChecksTheHeader)
{
    QTemporaryDir dir;
    CCWSDKApi api;
    int size = 0;
    // In turn: too short for a header, a size beyond the data, a size of 20 below the 54-byte
    // header, and enough bytes but a second 'B' where 'M' belongs.
    for (const QByteArray& bytes : {QByteArray("BM"), patched(2, 0x7FFFFFFF), patched(2, 20), QByteArray(60, 'B')}) {
        const QString path = writeFile(dir, "bmp.m3d", bytes);
        EXPECT_EQ(api.Mmi_GetBmpSize(path, nullptr, nullptr, nullptr, &size), CCWSDKApi::kCannotOpen);
    }
    EXPECT_EQ(api.Mmi_GetBmpSize(dir.filePath("missing.m3d"), nullptr, nullptr, nullptr, &size),
              CCWSDKApi::kCannotOpen);
}
