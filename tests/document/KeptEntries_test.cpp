// What a layout image holds for classes this program does not build
// (the storage contents) survives open and save.
#include "DocumentFixture.h"
#include "ImageEditing.h"

#include "elements/polyline/skPolyline.h"

using namespace doctest;

namespace {

class KeptEntriesTest : public DocumentTest
{
protected:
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
        AddStream(corbelDoc, QStringLiteral("StorageContentsField"), contents);
        AddStream(corbelDoc, QStringLiteral("Unknown"), contents);
    });
    ASSERT_TRUE(document->LoadLayoutBytes(file));
    EXPECT_TRUE(document->GetLoadWarnings().isEmpty());
    EXPECT_EQ(list().CountAlive(), 1);

    const QByteArray saved = Save(SaveFormatCurrent);
    EXPECT_EQ(StreamAt(saved, {"ContentsSet", "ContentsSet"}), set);
    EXPECT_EQ(StreamAt(saved, {"ContentsSet", "ContentsSetItem", "ContentsSetItem.0"}), pattern);
    EXPECT_EQ(StreamAt(saved, {"StorageContentsField"}), contents);
    EXPECT_TRUE(StreamAt(saved, {"Unknown"}).isEmpty()) << "only the entries of known classes not built are kept";
    EXPECT_TRUE(host.messages.isEmpty());

    // A save of the layout data only leaves the storage contents out, and nothing is said.
    const QByteArray layoutOnly = Save(SaveFormatCurrent, true);
    EXPECT_TRUE(StreamAt(layoutOnly, {"StorageContentsField"}).isEmpty());
    EXPECT_TRUE(StreamAt(layoutOnly, {"ContentsSet", "ContentsSet"}).isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());

    // Texts inside were written for version 103: a version-28 image cannot carry them, and says so.
    const QByteArray older = Save(SaveFormatVersion28);
    EXPECT_TRUE(StreamAt(older, {"ContentsSet", "ContentsSet"}).isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QLatin1String("The storage contents of this layout")))
        << host.messages[0].toStdString();

    // A new layout forgets them.
    document->OnNewDocument();
    EXPECT_TRUE(StreamAt(Save(SaveFormatCurrent), {"ContentsSet", "ContentsSet"}).isEmpty());
}

} // namespace
