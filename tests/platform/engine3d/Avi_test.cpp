// AVI output through the engine's calls (the recording engine draws blank pictures of the
// background colour) and the writer's RIFF splitting, checked by walking the files' chunks.
#include "AviWalk.h"

#include "platform/engine3d/AviWriter.h"
#include "platform/engine3d/RecordingEngine.h"
#include "support/UsersFileWriting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <thread>

using namespace platform::engine3d;

namespace {

// A file that cannot be opened reads as empty, and an empty array walks with no error and no
// frames.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AviTest : public ::testing::Test {
protected:
    // Runs before each AviTest, so every one starts with its own folder and an engine already
    // bound to a 64 x 48 offscreen picture. The movies choose their own sizes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(engine.EngineBindOffscreen(64, 48), kOk);
        // Red sits in the low byte here, whereas stored pixels begin with blue; the pixel checks
        // depend on that difference.
        engine.EngineSetBackgroundColor(0x0000FF);  // red
    }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RecordingEngine engine;
};

}  // namespace

TEST_F(AviTest, FramesAreStoredUncompressedBottomUpWithBothIndexes)
{
    int handle = 0;
    ASSERT_EQ(engine.EngineBeginAvi(path("walk.avi"), 30, 20, 15, handle, nullptr, "ビデオの圧縮"), kOk);
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 0), kOk);
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 1), kOk);
    // A skipped number repeats the last picture; a number already written is refused.
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 3), kOk);
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 3), kBadArgument);
    EXPECT_EQ(engine.EngineEndAvi(handle), kOk);
    // Ending a movie retires its handle, so a second end finds nothing.
    EXPECT_EQ(engine.EngineEndAvi(handle), kNotFound);

    const QByteArray file = readAll(path("walk.avi"));
    const AviWalk avi = AviWalk::of(file);
    ASSERT_EQ(avi.error, "");
    EXPECT_EQ(avi.riffForms, std::vector<std::string>{"AVI "});
    EXPECT_EQ(avi.avihWidth, 30u);
    EXPECT_EQ(avi.avihHeight, 20u);
    EXPECT_EQ(avi.compression, "BI_RGB");
    EXPECT_EQ(avi.strhRate, 15u);
    // Three accepted writes, numbered 0, 1 and 3, give four frames, because number 2 is filled in
    // with a repeat. The headers and both indexes must agree on that count.
    ASSERT_EQ(avi.frames.size(), 4u);
    EXPECT_EQ(avi.avihFrames, 4u);
    EXPECT_EQ(avi.strhLength, 4u);
    EXPECT_EQ(avi.dmlhFrames, 4u);
    EXPECT_EQ(avi.idx1Entries, 4);
    // The upper index holds one entry per RIFF, and this short movie has just one.
    EXPECT_EQ(avi.indxEntries, 1);
    EXPECT_EQ(avi.ix00Entries, 4);
    EXPECT_TRUE(avi.ix00PointsAtFrames);
    // Rows of 30 pixels take 90 bytes padded to 92; pixels are blue, green, red.
    EXPECT_EQ(avi.frames[0].size, 92u * 20);
    // The recorded offset is that of the chunk header, so 8 bytes are skipped to reach the pixels.
    // The picture is a single colour, so its first stored pixel serves as well as another.
    const char* pixel = file.constData() + avi.frames[3].offset + 8;
    EXPECT_EQ(std::uint8_t(pixel[0]), 0);
    EXPECT_EQ(std::uint8_t(pixel[2]), 255);
}

TEST_F(AviTest, TheCompressionChoiceCanCancelOrPickMotionJpeg)
{
    int handle = 0;
    // Returning false cancels the movie: begin answers kAviCancelled and leaves no file behind.
    // The caption must arrive as it was passed to begin.
    engine.EngineSetAviCodecChooser([](const QString& caption, QWindow*, int&, int&) {
        EXPECT_EQ(caption, "ビデオの圧縮");
        return false;
    });
    EXPECT_EQ(engine.EngineBeginAvi(path("none.avi"), 32, 32, 30, handle, nullptr, "ビデオの圧縮"), kAviCancelled);
    EXPECT_FALSE(QFile::exists(path("none.avi")));

    // Replaces the cancelling chooser. The choice goes back through the two references, and true
    // lets the recording start.
    engine.EngineSetAviCodecChooser([](const QString&, QWindow*, int& codec, int& quality) {
        codec = int(AviCodec::MotionJpeg);
        quality = 80;
        return true;
    });
    ASSERT_EQ(engine.EngineBeginAvi(path("mjpg.avi"), 32, 32, 30, handle, nullptr, ""), kOk);
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 0), kOk);
    EXPECT_EQ(engine.EngineEndAvi(handle), kOk);
    const QByteArray file = readAll(path("mjpg.avi"));
    const AviWalk avi = AviWalk::of(file);
    ASSERT_EQ(avi.error, "");
    EXPECT_EQ(avi.handler, "MJPG");
    ASSERT_EQ(avi.frames.size(), 1u);
    EXPECT_EQ(avi.frames[0].id, "00dc");
    // The chunk's data alone, without its 8 byte header, must decode as a complete JPEG picture.
    const QImage frame = QImage::fromData(file.mid(avi.frames[0].offset + 8, avi.frames[0].size), "JPG");
    ASSERT_FALSE(frame.isNull());
    // JPEG is lossy, so red is only required to be strong, not exactly 255.
    EXPECT_GT(qRed(frame.pixel(16, 16)), 200);
}

TEST_F(AviTest, FailuresAnswerAsTheWalkPlayExpects)
{
    // An unlikely value that shows whether a failed begin writes to the handle; it must still be
    // there after all three failures.
    int handle = -7;
    EXPECT_EQ(engine.EngineBeginAvi(path("no/such/folder/x.avi"), 32, 32, 30, handle, nullptr, ""), kAviFailed);
    // A width of zero, and below it a frame rate of zero, are refused with the same answer as a
    // folder that does not exist.
    EXPECT_EQ(engine.EngineBeginAvi(path("x.avi"), 0, 32, 30, handle, nullptr, ""), kAviFailed);
    EXPECT_EQ(engine.EngineBeginAvi(path("x.avi"), 32, 32, 0, handle, nullptr, ""), kAviFailed);
    EXPECT_EQ(handle, -7);
    EXPECT_EQ(engine.EngineWriteAviFrame(12345, 3, 0), kNotFound);

    ASSERT_EQ(engine.EngineBeginAvi(path("x.avi"), 32, 32, 30, handle, nullptr, ""), kOk);
    int fromOther = 0;
    // The movie belongs to the thread that began it. The join comes before fromOther is read, so
    // the answer is complete by then.
    std::thread([&] { fromOther = engine.EngineWriteAviFrame(handle, 3, 0); }).join();
    EXPECT_EQ(fromOther, kWrongThread);
    EXPECT_EQ(engine.EngineWriteAviFrame(handle, 3, 1000000), kBadArgument);  // no endless repeats
    EXPECT_EQ(engine.EngineEndAvi(handle), kOk);
    // Neither refused write may leave a picture behind, nor any repeats made on the way to frame
    // 1000000.
    EXPECT_EQ(AviWalk::of(readAll(path("x.avi"))).frames.size(), 0u);
}

TEST(AviWriter, LongRecordingsContinueInFurtherRiffsWithOpenDmlIndexes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("long.avi");
    // Frames of 16 x 16 take 768 bytes; a limit of 8 KiB holds about ten per RIFF.
    AviWriter writer(AviCodec::Uncompressed, 90, 8 * 1024);
    // A row of 16 pixels is 48 bytes, already a multiple of four, so 16 rows make 768 bytes, or
    // 776 with the chunk header. The 35 frames need 27160 bytes, which cannot fit in three RIFFs
    // of 8192.
    ASSERT_TRUE(writer.open(file, 16, 16, 25));
    QImage frame(16, 16, QImage::Format_RGB32);
    for (int i = 0; i < 35; ++i) {
        // The shade changes with each frame and peaks at 34 * 7 = 238, inside the range of a
        // colour channel.
        frame.fill(QColor(i * 7, 0, 0));
        ASSERT_TRUE(writer.writeFrame(frame));
    }
    ASSERT_TRUE(writer.close());
    const QByteArray bytes = readAll(file);
    const AviWalk avi = AviWalk::of(bytes);
    ASSERT_EQ(avi.error, "");
    ASSERT_GE(avi.riffForms.size(), 3u);
    EXPECT_EQ(avi.riffForms[0], "AVI ");
    // Only the first RIFF carries the AVI form; each later one is a continuation.
    for (std::size_t i = 1; i < avi.riffForms.size(); ++i)
        EXPECT_EQ(avi.riffForms[i], "AVIX");
    EXPECT_EQ(avi.frames.size(), 35u);
    EXPECT_EQ(avi.dmlhFrames, 35u);
    EXPECT_EQ(avi.strhLength, 35u);
    // Every RIFF has its own standard index, and the upper index lists each of them once.
    EXPECT_EQ(avi.indxEntries, int(avi.riffForms.size()));
    EXPECT_EQ(avi.ix00Entries, 35);
    EXPECT_TRUE(avi.ix00PointsAtFrames);
    // The classic header and index cover the first RIFF only.
    EXPECT_LT(avi.avihFrames, 35u);
    EXPECT_EQ(avi.idx1Entries, int(avi.avihFrames));
    // Each RIFF stays within the limit.
    qint64 at = 0;
    while (at + 8 <= bytes.size()) {
        // The stored size leaves out the 8 bytes of identifier and size, so they are added back
        // both for the limit and for the step to the next RIFF.
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        EXPECT_LE(size + 8, 8u * 1024);
        at += 8 + size;
    }
    // Landing exactly on the end shows that the RIFFs follow one another without gaps or stray
    // bytes.
    EXPECT_EQ(at, bytes.size());
}

TEST_F(AviTest, AMovieReplacesItsFileAsEveryUsersFileIs)
{
    userfile::ExpectWrittenAsAUsersFile(QStringLiteral("walk.avi"), [&](const QString& link, const QString&) {
        int handle = 0;
        // The calls run left to right and stop at the first failure, so frames are written only
        // with a handle that begin has filled in.
        return engine.EngineBeginAvi(link, 30, 20, 15, handle, nullptr, "ビデオの圧縮") == kOk &&
               engine.EngineWriteAviFrame(handle, 3, 0) == kOk && engine.EngineEndAvi(handle) == kOk;
    });
}

// The movie being recorded goes into a temporary file: the one it replaces stays whole until the
// recording ends.
TEST(AviWriter, TheOldFileStaysWholeWhileTheMovieIsRecorded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("walk.avi");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    // Closed first, so that the old contents are on disk before the writer opens the same path.
    old.close();
    AviWriter writer(AviCodec::Uncompressed);
    ASSERT_TRUE(writer.open(path, 16, 16, 10));
    QImage frame(16, 16, QImage::Format_RGB32);
    frame.fill(Qt::red);
    ASSERT_TRUE(writer.writeFrame(frame));
    // Read after a frame has been written but before close, which is when the new movie takes the
    // old file's place.
    EXPECT_EQ(readAll(path), "old");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(AviWalk::of(readAll(path)).error, "");
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"walk.avi"});
}
