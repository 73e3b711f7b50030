// What a layout image holds for classes this program does not build
// (island patterns, storage contents) survives open and save.
#include "DocumentFixture.h"

#include "elements/polyline/skPolyline.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <cstring>

using namespace doctest;

namespace {

using platform::storage::Storage;
using platform::storage::Stream;

constexpr platform::storage::Mode kCreate =
    platform::storage::StgmReadWrite | platform::storage::StgmShareExclusive | platform::storage::StgmCreate;
constexpr platform::storage::Mode kOpen = platform::storage::StgmRead | platform::storage::StgmShareExclusive;

class KeptEntriesTest : public DocumentTest
{
protected:
    // The layout's file bytes split into version and image, changed by edit and joined again.
    static QByteArray EditImage(const QByteArray& file, const std::function<void(Storage& corbelDoc)>& edit)
    {
        std::int32_t version = 0, length = 0;
        std::memcpy(&version, file.constData(), 4);
        std::memcpy(&length, file.constData() + 4, 4);
        auto block = platform::storage::MemoryBlock::fromBytes(file.mid(8, length));
        CCompoundStorage image;
        EXPECT_TRUE(image.OpenOnHGlobal(block));
        image.m_version = version;
        EXPECT_TRUE(image.OpenStorage(u"CorbelDoc"));
        edit(*image.m_current);
        image.LeaveStorage();
        image.Close();
        const QByteArray bytes = block->bytes();
        const std::int32_t newLength = std::int32_t(bytes.size());
        return file.left(4) + QByteArray(reinterpret_cast<const char*>(&newLength), 4) + bytes;
    }
    static void AddStream(Storage& storage, const QString& name, const QByteArray& bytes)
    {
        std::shared_ptr<Stream> stream;
        ASSERT_EQ(storage.CreateStream(name, kCreate, stream), 0);
        ASSERT_EQ(stream->Write(bytes.constData(), std::uint32_t(bytes.size())), 0);
    }
    // The stream at the path below "CorbelDoc"; empty when missing.
    static QByteArray StreamAt(const QByteArray& file, const QStringList& path)
    {
        QByteArray found;
        EditImage(file, [&](Storage& corbelDoc) {
            std::shared_ptr<Storage> storage(&corbelDoc, [](Storage*) {});
            for (qsizetype i = 0; i + 1 < path.size(); ++i) {
                std::shared_ptr<Storage> child;
                if (storage->OpenStorage(path[i], kOpen, child) != 0)
                    return;
                storage = child;
            }
            std::shared_ptr<Stream> stream;
            if (storage->OpenStream(path.back(), kOpen, stream) != 0)
                return;
            found.resize(qsizetype(stream->Size()));
            stream->Read(found.data(), std::uint32_t(found.size()));
        });
        return found;
    }
    // Saves and answers the file's bytes; host.messages holds what the save said.
    QByteArray Save(std::int32_t selector, bool layoutOnly = false)
    {
        host.messages.clear();
        const QString target = path(QStringLiteral("kept%1%2.q3d").arg(selector).arg(layoutOnly));
        document->SetSaveFormatSelector(selector);
        EXPECT_TRUE(document->DoSave(target, false, layoutOnly));
        document->SetSaveFormatSelector(SaveFormatCurrent);
        return fileBytes(target);
    }
};

TEST_F(KeptEntriesTest, EntriesOfClassesNotBuiltSurviveOpenAndSave)
{
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}}));
    const QByteArray plain = Save(SaveFormatCurrent);
    const QByteArray set("\x01\x00\x00\x00sets", 8);
    const QByteArray pattern("pattern", 7);
    const QByteArray contents("\x02\x00\x00\x00", 4);
    const QByteArray file = EditImage(plain, [&](Storage& corbelDoc) {
        std::shared_ptr<Storage> sets, nested;
        ASSERT_EQ(corbelDoc.CreateStorage(u"ContentsSet", kCreate, sets), 0);
        AddStream(*sets, QStringLiteral("ContentsSet"), set);
        ASSERT_EQ(sets->CreateStorage(u"ContentsSetItem", kCreate, nested), 0);
        AddStream(*nested, QStringLiteral("ContentsSetItem.0"), pattern);
        std::shared_ptr<Storage> layouts;
        ASSERT_EQ(corbelDoc.CreateStorage(u"LayoutMasterArray", kCreate, layouts), 0);
        AddStream(*layouts, QStringLiteral("LayoutMasterArray"), pattern);
        AddStream(corbelDoc, QStringLiteral("StorageContentsField"), contents);
        AddStream(corbelDoc, QStringLiteral("Unknown"), contents);
    });
    ASSERT_TRUE(document->LoadLayoutBytes(file));
    EXPECT_TRUE(document->GetLoadWarnings().isEmpty());
    EXPECT_EQ(list().CountAlive(), 1);

    const QByteArray saved = Save(SaveFormatCurrent);
    EXPECT_EQ(StreamAt(saved, {"ContentsSet", "ContentsSet"}), set);
    EXPECT_EQ(StreamAt(saved, {"ContentsSet", "ContentsSetItem", "ContentsSetItem.0"}), pattern);
    EXPECT_EQ(StreamAt(saved, {"LayoutMasterArray", "LayoutMasterArray"}), pattern);
    EXPECT_EQ(StreamAt(saved, {"StorageContentsField"}), contents);
    EXPECT_TRUE(StreamAt(saved, {"Unknown"}).isEmpty()) << "only the entries of known classes not built are kept";
    EXPECT_TRUE(host.messages.isEmpty());

    // A save of the layout data only leaves the storage contents out, and nothing is said.
    const QByteArray layoutOnly = Save(SaveFormatCurrent, true);
    EXPECT_TRUE(StreamAt(layoutOnly, {"StorageContentsField"}).isEmpty());
    EXPECT_TRUE(StreamAt(layoutOnly, {"ContentsSet", "ContentsSet"}).isEmpty());
    EXPECT_EQ(StreamAt(layoutOnly, {"LayoutMasterArray", "LayoutMasterArray"}), pattern);
    EXPECT_TRUE(host.messages.isEmpty());

    // Texts inside were written for version 103: a version-28 image cannot carry them, and says so.
    const QByteArray older = Save(SaveFormatVersion28);
    EXPECT_TRUE(StreamAt(older, {"LayoutMasterArray", "LayoutMasterArray"}).isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QLatin1String("left out")));

    // A new layout forgets them.
    document->OnNewDocument();
    EXPECT_TRUE(StreamAt(Save(SaveFormatCurrent), {"LayoutMasterArray", "LayoutMasterArray"}).isEmpty());
}

} // namespace
