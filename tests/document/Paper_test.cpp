// The paper and its drawing frame: placement at a scale, its storage, and the
// frame stored once while it is being edited.
#include "DocumentFixture.h"

#include "core/persist/CCompoundStorage.h"
#include "elements/polyline/skPolyline.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Stream.h"

using namespace doctest;

namespace {

class PaperTest : public DocumentTest
{
protected:
    static skPolyline* frameLine(double x1, double y1, double x2, double y2)
    {
        return new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
    }
    // The paper written into a new image of a version and read back into another paper.
    static bool roundTrip(skPaper& from, skPaper& to, int version, QByteArray* signature)
    {
        auto block = platform::storage::MemoryBlock::allocate(0);
        CCompoundStorage writer;
        writer.CreateOnHGlobal(block);
        writer.m_version = version;
        from.LoadSaveOle(writer, true);
        writer.Close();
        CCompoundStorage reader;
        reader.OpenOnHGlobal(block);
        reader.m_version = version;
        if (signature && reader.OpenStorage(u"Paper") && reader.OpenStream(u"Paper")) {
            std::int32_t length = 0;
            reader.m_stream->ReadInt32(length);
            reader.m_stream->ReadBytes(std::uint64_t(version > 100 ? 2 * length : length), *signature);
            reader.m_stream.reset();
            reader.LeaveStorage();
        }
        return to.LoadSaveOle(reader, false);
    }
};

TEST_F(PaperTest, PlacementAtAScale)
{
    skPaper paper;
    paper.CenterAt(100.0, {0.0, 0.0});
    EXPECT_DOUBLE_EQ(paper.m_originX, -14850.0);
    EXPECT_DOUBLE_EQ(paper.m_originY, -10500.0);

    skRect plain;
    paper.GetPaperRect(50.0, plain);
    EXPECT_DOUBLE_EQ(plain.x2 - plain.x1, 297.0 * 50.0);

    // A frame does not change where the paper is: the origin is the paper's corner at the scale.
    paper.Frame().AddTail(frameLine(0, 0, 1000, 500));
    skRect withFrame;
    paper.GetPaperRect(50.0, withFrame);
    EXPECT_DOUBLE_EQ(withFrame.x1, plain.x1);
    EXPECT_DOUBLE_EQ(withFrame.y1, plain.y1);
    EXPECT_DOUBLE_EQ(withFrame.x2, plain.x2);

    // Centring on the frame, and moving it, put the printable centre on the frame's centre at
    // every scale.
    for (const double scale : {50.0, 100.0, 200.0}) {
        skPaper centred;
        centred.Frame().AddTail(frameLine(0, 0, 1000, 500));
        ASSERT_EQ(centred.CenterOnFrame(scale), 1);
        skPoint centre;
        centred.GetPaperCenter(scale, centre);
        EXPECT_DOUBLE_EQ(centre.x, 500.0) << scale;
        EXPECT_DOUBLE_EQ(centre.y, 250.0) << scale;
        ASSERT_EQ(centred.MoveFrameTo(scale, {5000.0, -3000.0}), 1);
        ASSERT_EQ(centred.GetFrameCenter(centre), 1);
        EXPECT_DOUBLE_EQ(centre.x, 5000.0);
        centred.GetPaperCenter(scale, centre);
        EXPECT_DOUBLE_EQ(centre.x, 5000.0) << scale;
        EXPECT_DOUBLE_EQ(centre.y, -3000.0) << scale;

        centred.CenterInRect(2000.0, 1000.0, 100.0, 200.0, scale);
        centred.GetPaperCenter(scale, centre);
        EXPECT_DOUBLE_EQ(centre.x, 1100.0) << scale;
        EXPECT_DOUBLE_EQ(centre.y, 700.0) << scale;
    }

    // A paper stored off its frame (placed by other rules) is centred on it when the layout is
    // read; one that holds it stays, though the frame is not in its middle.
    skPaper stored;
    stored.Frame().AddTail(frameLine(0, 0, 10000, 5000));
    stored.CenterAt(50.0, {-30000.0, 0.0});
    EXPECT_EQ(stored.KeepFrameOnPaper(50.0), 1);
    skPoint middle;
    stored.GetPaperCenter(50.0, middle);
    EXPECT_DOUBLE_EQ(middle.x, 5000.0);
    stored.CenterAt(50.0, {5500.0, 2400.0});
    EXPECT_EQ(stored.KeepFrameOnPaper(50.0), 0);
    EXPECT_DOUBLE_EQ(stored.m_originX, 5500.0 - 148.5 * 50.0);

    skPaper empty;
    EXPECT_EQ(empty.KeepFrameOnPaper(50.0), 0);
    EXPECT_EQ(empty.MoveFrameTo(100.0, {1, 1}), 0);
    EXPECT_EQ(empty.CenterOnFrame(1e-12), 0);
}

TEST_F(PaperTest, StorageCarriesTheFrameAndItsSignatureByVersion)
{
    skPaper paper;
    paper.Frame().AddTail(frameLine(0, 0, 1000, 500));
    paper.m_frameOffsetX = 12.5;
    for (const auto& [version, bytes] : {std::pair{103, 24}, std::pair{0, 12}}) {
        skPaper read;
        QByteArray signature;
        ASSERT_TRUE(roundTrip(paper, read, version, &signature));
        EXPECT_EQ(signature.size(), bytes) << version;
        EXPECT_EQ(read.Frame().CountAlive(), 1);
        EXPECT_EQ(read.m_frameOffsetX, 12.5);
    }

    // Another file's storage under the same name is refused with its message.
    auto block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage writer;
    writer.CreateOnHGlobal(block);
    writer.m_version = 103;
    writer.CreateStorage(u"Paper");
    writer.CreateStream(u"Paper");
    writer.WriteText(*writer.m_stream, QStringLiteral("Other Thing"));
    writer.m_stream.reset();
    writer.Close();
    CCompoundStorage reader;
    reader.OpenOnHGlobal(block);
    reader.m_version = 103;
    skPaper refused;
    EXPECT_FALSE(refused.LoadSaveOle(reader, false));
    EXPECT_EQ(host.messages.last(), DocumentMessages::Text(DocumentMessages::NotFrameFile));
}

TEST_F(PaperTest, SavingWhileTheFrameIsEditedStoresTheFrameObjectsOnce)
{
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {100, 100}}));
    add(frameLine(0, 0, 1000, 500));
    add(frameLine(0, 500, 1000, 500));
    host.frameEditing = true;
    document->SetModifiedFlag(true);
    const QString target = path(QStringLiteral("frame.q3d"));
    ASSERT_TRUE(document->DoSave(target, true));
    host.frameEditing = false;

    CCorbelDoc reader;
    application.document = &reader;
    ASSERT_TRUE(reader.OnOpenDocument(target));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 1) << "the frame objects are not in the drawing";
    EXPECT_EQ(reader.GetPaper().Frame().CountAlive(), 2) << "they are in the paper, once";
    EXPECT_EQ(reader.GetPaper().m_frameLoaded, 1);
    application.document = document.get();
    // The editing document still has its frame objects in the drawing.
    EXPECT_EQ(list().CountAlive(), 3);
}

} // namespace
