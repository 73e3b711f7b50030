// Colour-material files (.cwc): the format read and written, and the engine's reading of one
// into a material record and a name (2316), with file information (4100) giving the byte
// count the callers pass to it.
#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBitmap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

// Builds a fresh value on each call, so a test can change its copy while later calls still give
// the expected one.
ColorMaterial oak()
{
    ColorMaterial m;
    m.record = MaterialRecord::fromRgb(0x3366CC);
    // This value and the flags are set apart from the colour, so a round trip has to carry the
    // whole record and not just its colour.
    m.record.values[13] = 0.25f;
    m.record.flags = 7;
    m.name = "\x96\xd8\x96\xda";  // narrow text, kept byte for byte
    return m;
}

// Six pixels, three across and two down. The tests take the picture's length from the result
// instead of writing it out, as every later offset counts from it.
QByteArray preview()
{
    return m3d::makeBmp(3, 2, std::vector<std::uint32_t>(6, 0xFF3366CCu));
}

// The file is closed when f goes out of scope on return, so the bytes are written out before a
// caller opens the path.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

}  // namespace

TEST(ColorMaterialFile, TheRecordAndNameFollowThePreviewAndSixtyEightReservedBytes)
{
    const QByteArray bmp = preview();
    const QByteArray file = composeColorMaterial(bmp, oak());
    const qsizetype s = bmp.size();
    // With s the picture's length, the reserved bytes start at s, the record at s + 68, the name's
    // length at s + 136 and the name at s + 140. The four byte name ends the file at s + 144.
    ASSERT_EQ(file.size(), s + 68 + 68 + 4 + 4);
    EXPECT_TRUE(file.startsWith(bmp));
    EXPECT_EQ(file.mid(s, 68), QByteArray(68, '\0'));
    // Values are four byte floats, so number 3 lies 12 bytes into the record; the flags follow the
    // values at byte 64.
    EXPECT_EQ(qFromLittleEndian<float>(file.constData() + s + 68 + 3 * 4), oak().record.values[3]);
    EXPECT_EQ(qFromLittleEndian<qint32>(file.constData() + s + 68 + 64), 7);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + s + 136), 4u);
    EXPECT_EQ(file.right(4), QByteArray("\x96\xd8\x96\xda"));
    EXPECT_EQ(colorMaterialPictureSize(file), quint32(s));

    ColorMaterial back;
    ASSERT_TRUE(readColorMaterial(file, back));
    EXPECT_EQ(back.record, oak().record);
    EXPECT_EQ(back.name, oak().name);
    // Bytes after the name are not read; a name may be empty.
    ASSERT_TRUE(readColorMaterial(file + "tail", back));
    EXPECT_EQ(back.name, oak().name);
    ColorMaterial unnamed = oak();
    // The stored length is then zero and the file ends right after it, which must still read as
    // complete.
    unnamed.name.clear();
    ASSERT_TRUE(readColorMaterial(composeColorMaterial(bmp, unnamed), back));
    EXPECT_EQ(back.name, "");

    // Composing answers with an empty array when the picture is not a bitmap or is even one byte
    // short, so no damaged file is produced.
    EXPECT_TRUE(composeColorMaterial("not a picture", oak()).isEmpty());
    EXPECT_TRUE(composeColorMaterial(bmp.left(bmp.size() - 1), oak()).isEmpty());
}

TEST(ColorMaterialFile, DamagedFilesAreRefusedAndLeaveTheOutputAsItWas)
{
    const QByteArray good = composeColorMaterial(preview(), oak());
    const qsizetype s = preview().size();
    // Changes only the stored name length and leaves the four name bytes alone, so the two
    // disagree.
    const auto withLength = [&](quint32 length) {
        QByteArray b = good;
        qToLittleEndian<quint32>(length, b.data() + s + 136);
        return b;
    };
    // A bitmap keeps its own file size in the four bytes after its BM mark, and that size decides
    // where the record is looked for.
    const auto withPictureSize = [&](quint32 size) {
        QByteArray b = good;
        qToLittleEndian<quint32>(size, b.data() + 2);
        return b;
    };
    // Each case breaks one step of the reading. A length of 5 is one more than the bytes present,
    // while 0xFFFFFFFF added to an offset in 32 bits would wrap to just before the name and seem
    // to fit.
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"empty", {}},
        {"no picture", QByteArray("PK") + good.mid(2)},
        {"picture size past the end", withPictureSize(quint32(good.size()) + 1)},
        {"picture size inside its own header", withPictureSize(20)},
        {"record cut short", good.left(s + 68 + 40)},
        {"no name length", good.left(s + 136)},
        {"name cut short", good.left(good.size() - 1)},
        {"name length past the end", withLength(5)},
        {"name length of four gigabytes", withLength(0xFFFFFFFFu)},
    };
    for (const auto& d : damaged) {
        ColorMaterial out;
        // Marks the output, so that a reader which fills in the name or record before finding the
        // damage is caught.
        out.name = "kept";
        EXPECT_FALSE(readColorMaterial(d.bytes, out)) << d.what;
        EXPECT_EQ(out.name, "kept") << d.what;
        EXPECT_EQ(out.record, MaterialRecord{}) << d.what;
    }
}

TEST(ColorMaterialFile, TheEngineReadsAFileAtTheByteCountItsCallersMeasure)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "oak.cwc", composeColorMaterial(preview(), oak()));
    const int pictureSize = int(preview().size());
    RecordingEngine engine;

    // File information gives the picture's byte count, as for a bare picture.
    EngineFileInfo info;
    // The byte count stops at the end of the picture although the file goes on. The material data
    // behind it is not reported as a model: the offset points there, but its size and block count
    // are zero.
    ASSERT_EQ(engine.EngineGetFileInfo(path, info), kOk);
    EXPECT_EQ(info.byteCount, pictureSize);
    EXPECT_EQ(info.modelOffset, pictureSize);
    EXPECT_EQ(info.modelBytes, 0);
    EXPECT_EQ(info.blockCount, 0);

    // Callers may pass zero or the measured picture size, and both must give the same material.
    for (const int size : {0, pictureSize}) {
        MaterialRecord record;
        std::string name;
        ASSERT_EQ(engine.EngineLoadColorMaterialFile(path, size, record, name), kOk) << size;
        EXPECT_EQ(record, oak().record);
        EXPECT_EQ(name, oak().name);
    }

    const QByteArray good = composeColorMaterial(preview(), oak());
    // A size other than zero has to match the picture exactly: the whole file's length, one byte
    // less and a negative number are all bad arguments, even for a good file.
    const struct {
        const char* what;
        QString path;
        int size;
        int result;
    } failures[] = {
        {"missing", dir.filePath("none.cwc"), 0, kNotFound},
        {"damaged", writeFile(dir, "cut.cwc", good.left(good.size() - 2)), 0, kBadModel},
        {"not a picture", writeFile(dir, "text.cwc", "colour"), 0, kBadModel},
        {"size of the whole file", path, int(good.size()), kBadArgument},
        {"size off by one", path, pictureSize - 1, kBadArgument},
        {"negative size", path, -1, kBadArgument},
    };
    for (const auto& f : failures) {
        // Starts from a green record unlike the oak one, so a failed load that touched either
        // output would show.
        MaterialRecord record = MaterialRecord::fromRgb(0x00FF00);
        std::string name = "kept";
        EXPECT_EQ(engine.EngineLoadColorMaterialFile(f.path, f.size, record, name), f.result) << f.what;
        EXPECT_EQ(record, MaterialRecord::fromRgb(0x00FF00)) << f.what;
        EXPECT_EQ(name, "kept") << f.what;
    }
    // Uses the cut file written for the failures above, which lasts as long as dir. File
    // information refuses the damaged material too, although its picture is whole.
    EXPECT_EQ(engine.EngineGetFileInfo(dir.filePath("cut.cwc"), info), kBadModel);
}
