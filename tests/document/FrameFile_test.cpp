// Drawing-frame template files: the written bytes, a round trip, the older body with its layer
// remapping, and damaged files refused with the frame left as it was.
#include "DocumentFixture.h"

#include "elements/polyline/skPolyline.h"
#include "platform/classlib/MemArchive.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <limits>

using namespace doctest;

namespace {

// Feeds skPaper frame files built in memory or saved to disk and checks the frame that results.
// The static helpers supply the material: the bytes of a current file, the leading fields alone
// for a chosen version, and the layers of a frame in list order. Tests of accepted input compare
// objects and offsets after the read. The test of refused input gives the paper one line and an
// offset of 7 beforehand, so that a partial read would show as a changed count or offset. Messages
// to the user are collected by the fixture's host.
class FrameFileTest : public DocumentTest
{
protected:
    static skPolyline* line(std::int32_t layer, double x1, double y1, double x2, double y2)
    {
        return new skPolyline(layer, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
    }
    static QByteArray header(double version)
    {
        // These fields take 40 bytes: a 4-byte tag, 12 UTF-16 units in 24 bytes, the 8-byte
        // version and a 4-byte integer. Whatever a test appends starts at offset 40.
        return StoreToBytes([&](CArchive& ar) { ar << QStringLiteral("Corbel Parts") << version << std::int32_t(0); });
    }
    static std::vector<std::int32_t> layers(const skPaper& paper)
    {
        std::vector<std::int32_t> out;
        paper.Frame().ForEach([&](skPrimitive* object) { out.push_back(object->m_layer); });
        return out;
    }
    static QByteArray written()
    {
        skPaper paper;
        paper.Frame().AddTail(line(1, 0, 0, 27700, 0));
        paper.Frame().AddTail(line(1, 0, 0, 0, 19000));
        paper.m_frameOffsetX = 1000.0;
        paper.m_frameOffsetY = 1000.0;
        return paper.FrameFileBytes();
    }
};

TEST_F(FrameFileTest, AWrittenTemplateBeginsWithTheTaggedSignatureAndVersionAndReadsBack)
{
    const QByteArray bytes = written();
    ASSERT_GT(bytes.size(), 40);
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFE\xFF\x0C", 4));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 4), 12),
              QStringLiteral("Corbel Parts"));
    double version = 0.0;
    // Offset 28 is the 4 tag bytes plus 24 bytes of text. Copying avoids reading a double through
    // a pointer that may not be aligned for it.
    std::memcpy(&version, bytes.constData() + 28, sizeof version);
    EXPECT_EQ(version, 10.0);
    std::int32_t imageSize = 0;
    std::memcpy(&imageSize, bytes.constData() + 40, sizeof imageSize);
    // The size at offset 40 leaves out the 40 bytes before it and its own four, so the image runs
    // from 44 to the end.
    EXPECT_EQ(imageSize, bytes.size() - 44);

    const QString target = path(QStringLiteral("frame.Q3F"));
    skPaper source;
    source.Frame().AddTail(line(1, 0, 0, 27700, 0));
    source.m_frameOffsetX = 250.0;
    ASSERT_TRUE(source.SaveFrameFile(target));
    skPaper read;
    ASSERT_TRUE(read.LoadFrameFile(target));
    ASSERT_EQ(read.Frame().CountAlive(), 1);
    EXPECT_EQ(read.m_frameOffsetX, 250.0);
    skRect bounds;
    read.Frame().GetExtent(bounds, false);
    EXPECT_DOUBLE_EQ(bounds.x2 - bounds.x1, 27700.0);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(FrameFileTest, AnOldBodyIsReadWithItsLayersRemapped)
{
    skPrimitiveList frame;
    for (std::int32_t layer : {0, 3, 12, 7})
        frame.AddTail(line(layer, 0, 0, 100, 100));
    const QByteArray bytes = StoreToBytes([&](CArchive& ar) {
        // Four doubles stand between the head and the objects; the first two come back as the X
        // and Y offsets, 30 and 40.
        ar << QStringLiteral("Corbel Parts") << 2.0 << std::int32_t(0) << 30.0 << 40.0 << 0.0 << 0.0;
        frame.Serialize(ar);
    });
    skPaper paper;
    ASSERT_TRUE(paper.LoadFrameBytes(bytes));
    // The mapping is not one to one: 3 and 12 both arrive on layer 5, while 0 becomes 1 and 7
    // becomes 8.
    EXPECT_EQ(layers(paper), (std::vector<std::int32_t>{1, 5, 5, 8}));
    EXPECT_EQ(paper.m_frameOffsetX, 30.0);
    EXPECT_EQ(paper.m_frameOffsetY, 40.0);
}

TEST_F(FrameFileTest, AnEarlyFileWithoutAFrameLeavesTheFrameAsItWas)
{
    skPaper paper;
    paper.Frame().AddTail(line(1, 0, 0, 100, 100));
    // A version 1.0 file that ends after its head counts as read, so a true result does not mean
    // that the frame was replaced.
    EXPECT_TRUE(paper.LoadFrameBytes(header(1.0)));
    EXPECT_EQ(paper.Frame().CountAlive(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(FrameFileTest, DamagedFilesAreRefusedAndTheFrameStays)
{
    const QByteArray good = written();
    QByteArray oversized = header(10.0);
    // The size claims almost 2 GiB while 16 bytes follow.
    oversized += StoreToBytes([](CArchive& ar) { ar << std::int32_t(0x7FFFFFF0); });
    oversized += QByteArray(16, '\0');
    QByteArray garbageImage = header(10.0);
    // Here the size is right, 64 bytes promised and 64 present, so the refusal has to come from
    // the content.
    garbageImage += StoreToBytes([](CArchive& ar) { ar << std::int32_t(64); });
    garbageImage += QByteArray(64, '\x5A');
    QByteArray otherSignature = good;
    // Byte 6 is the low byte of the second character, so the text begins with CX instead of Co
    // while tag and length stay valid.
    otherSignature[6] = 'X';
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"another signature", otherSignature},
        {"a version that is no number", header(std::numeric_limits<double>::quiet_NaN())},
        {"a negative version", header(-3.0)},
        {"an image larger than the file", oversized},
        {"an image that is no compound file", garbageImage},
        {"a file cut short", good.left(good.size() / 2)},
        {"an empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        // The host is shared by all cases; without this, the message of an earlier case would
        // satisfy the check of value(0).
        host.messages.clear();
        skPaper paper;
        paper.Frame().AddTail(line(1, 0, 0, 100, 100));
        paper.m_frameOffsetX = 7.0;
        EXPECT_FALSE(paper.LoadFrameBytes(c.bytes)) << c.what;
        EXPECT_EQ(paper.Frame().CountAlive(), 1) << c.what;
        EXPECT_EQ(paper.m_frameOffsetX, 7.0) << c.what;
        EXPECT_EQ(host.messages.value(0), DocumentMessages::Text(DocumentMessages::NotFrameFile)) << c.what;
    }
}

TEST_F(FrameFileTest, AFailedSaveSaysSoAndLeavesNoFile)
{
    skPaper paper;
    paper.Frame().AddTail(line(1, 0, 0, 100, 100));
    const QString target = path(QStringLiteral("no such folder/frame.Q3F"));
    EXPECT_FALSE(paper.SaveFrameFile(target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(host.messages.value(0), DocumentMessages::Text(DocumentMessages::FrameFileFailed));
}

} // namespace
