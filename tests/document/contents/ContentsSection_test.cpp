// The storage contents in the layout file: definitions and sets survive a save and reopen in the
// current format and in versions 25 and 28, the oldest format says it leaves them out, a save of
// the layout data only leaves them out, and damaged or older sections open without harm.
#include "document/DocumentFixture.h"
#include "document/ImageEditing.h"

#include "document/contents/CContentsSetManager.h"
#include "document/contents/ContentsFields.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"

using namespace doctest;

namespace {

// The fixture fills one document with field definitions of both kinds and one set of each kind,
// all tied to a single part. The tests save it to bytes, in some cases edit those bytes, load them
// back into the same document and compare. Contents() flattens definitions and sets into text
// lines, so a whole round trip is checked by comparing two string lists. The definitions are
// reached through static ContentsFields calls, not through the document, so the destructor frees
// them and one test's fields do not reach the next.
class ContentsSectionTest : public DocumentTest
{
protected:
    ContentsSectionTest()
    {
        // A part of a master the layout holds, which opening keeps.
        document->AddPartMaster(new skPartMaster);
        auto* part = new skPart(nullptr, 0, 3, nullptr, 0.0, 0.0);
        part->m_masterIndex = 0;
        part->m_managementID = QStringLiteral("A-001");
        add(part);
        // The sets below refer to the part by this number, not by pointer, so it can still be
        // compared after a reload has replaced the part object.
        partID = part->m_id.GetValue();
        Fields(ContentsFields::StorageContents).push_back(
            std::make_unique<CStorageContentsField>(QStringLiteral("品名"), ContentsText, 140));
        Fields(ContentsFields::StorageContents).push_back(
            std::make_unique<CStorageContentsField>(QStringLiteral("数量"), ContentsInteger));
        Fields(ContentsFields::ExtendedInfo).push_back(
            std::make_unique<CStorageContentsField>(QStringLiteral("重さ"), ContentsReal));
        // The first argument is the part whose storage contents the set holds, the second the part
        // whose extended information it holds; zero means the set is not of that kind. The set
        // further down swaps the two.
        auto row = std::make_unique<CContentsDataSet>(partID, 0);
        row->SetData(std::make_unique<CStorageContentsData>(QStringLiteral("品名"), ContentsText, QStringLiteral("ファイル")));
        row->SetData(std::make_unique<CStorageContentsData>(QStringLiteral("数量"), ContentsInteger, QStringLiteral("3")));
        sets().AddSet(std::move(row));
        auto info = std::make_unique<CContentsDataSet>(0, partID);
        // Values are handed over as text whatever their type, so the spelling matters: this 2.5
        // comes back as 2.500000 from versions 25 and 28.
        info->SetData(std::make_unique<CStorageContentsData>(QStringLiteral("重さ"), ContentsReal, QStringLiteral("2.5")));
        sets().AddSet(std::move(info));
    }
    ~ContentsSectionTest() override { ContentsFields::FreeAll(); }

    static StorageContentsFieldArray& Fields(int kind) { return ContentsFields::Array(kind); }
    CContentsSetManager& sets() { return document->GetContentsSets(); }

    QByteArray Save(std::int32_t selector, bool layoutOnly = false)
    {
        // Cleared first, so that after the call the messages are those of this save alone.
        host.messages.clear();
        const QString target = path(QStringLiteral("contents%1%2.q3d").arg(selector).arg(layoutOnly));
        document->SetSaveFormatSelector(selector);
        // EXPECT rather than ASSERT, because a fatal assertion does not compile in a function that
        // returns a value.
        EXPECT_TRUE(document->DoSave(target, false, layoutOnly));
        // The selector is document state that outlives the save, so it goes back to the current
        // format.
        document->SetSaveFormatSelector(SaveFormatCurrent);
        return fileBytes(target);
    }
    // The layout's contents as lines: the definitions of both kinds, then every set.
    QStringList Contents()
    {
        QStringList lines;
        for (int kind : {ContentsFields::StorageContents, ContentsFields::ExtendedInfo})
            for (const auto& field : Fields(kind))
                lines << QStringLiteral("field %1 %2 %3 %4").arg(kind).arg(field->m_name).arg(field->m_type).arg(field->m_width);
        for (int k = 0; k < sets().Sets().GetSize(); ++k) {
            const CContentsDataSet& set = *sets().Sets().GetSet(k);
            QStringList values;
            for (const CStorageContentsData* record : set.Records())
                values << QStringLiteral("%1:%2=%3").arg(record->m_name).arg(record->m_type).arg(record->m_value);
            // Part IDs appear as match flags, not numbers: the storage-contents set starts "set 1
            // 0" and the extended-information set "set 0 1". A lost or swapped ID therefore shows
            // up in the comparison.
            lines << QStringLiteral("set %1 %2 %3")
                         .arg(set.m_contentsPartID == partID)
                         .arg(set.m_extendedInfoPartID == partID)
                         .arg(values.join(u' '));
        }
        return lines;
    }

    std::uint64_t partID = 0;
};

TEST_F(ContentsSectionTest, ContentsSurviveSaveAndReopenInEachImageVersion)
{
    const QStringList written = Contents();
    // Two storage-contents fields, one extended-information field and two sets make five lines.
    // The set with the real number was added last, which the use of expected.last() below depends
    // on.
    ASSERT_EQ(written.size(), 5);
    const struct
    {
        std::int32_t selector;
        QString real;
    } cases[] = {{SaveFormatCurrent, "2.5"}, {SaveFormatVersion28, "2.500000"}, {SaveFormatVersion25, "2.500000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        const QByteArray file = Save(c.selector);
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        // The stream holds the number of sets as four little-endian bytes, here 2.
        EXPECT_EQ(StreamAt(file, {"SimpleDataList", "Size"}), QByteArray("\x02\x00\x00\x00", 4));
        // Emptying the document first makes sure that what is compared later came from the file.
        // The check that follows covers the definitions too, since Contents() lists them.
        document->OnNewDocument();
        EXPECT_TRUE(Contents().isEmpty()) << "a new layout has no contents";
        ASSERT_TRUE(document->LoadLayoutBytes(file));
        EXPECT_TRUE(document->GetLoadWarnings().isEmpty()) << document->GetLoadWarnings().join(u'\n').toStdString();
        QStringList expected = written;
        // For version 28 the last line's "=2.5" becomes "=2.500000"; for the current format the
        // replacement changes nothing.
        expected.last().replace("=2.5", "=" + c.real);
        EXPECT_EQ(Contents(), expected);
        // Put the layout's own value back for the next format.
        sets().Sets().GetSet(1)->SetData(
            std::make_unique<CStorageContentsData>(QStringLiteral("重さ"), ContentsReal, QStringLiteral("2.5")));
    }
}

TEST_F(ContentsSectionTest, OldestFormatAndLayoutOnlyLeaveContentsOut)
{
    Save(SaveFormatVersion18);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], DocumentMessages::Text(DocumentMessages::NotKeptInFormat)
                                    .arg(DocumentMessages::Text(DocumentMessages::StorageContents)));

    const QByteArray layoutOnly = Save(SaveFormatCurrent, true);
    // Save() cleared the message of the oldest format, so this speaks for the layout-only save
    // alone: leaving contents out there is not reported.
    EXPECT_TRUE(host.messages.isEmpty());
    const QStringList paths[] = {{"ExpandContentsField"}, {"StorageContentsField"},
                                 {"ContentsFieldItem", "ContentsFieldItem.0"}, {"SimpleDataList", "Size"}};
    for (const QStringList& path : paths)
        EXPECT_TRUE(StreamAt(layoutOnly, path).isEmpty()) << path.join(u'/').toStdString();
    // The document still holds the fixture's contents here, so the empty result shows that loading
    // a file without contents also removes what was there before.
    ASSERT_TRUE(document->LoadLayoutBytes(layoutOnly));
    EXPECT_TRUE(Contents().isEmpty());
}

TEST_F(ContentsSectionTest, SetsStoredDirectlyInTheDocumentStorageAreRead)
{
    const QByteArray plain = Save(SaveFormatCurrent);
    // An older layout: one storage "ContentsSet" beside the rest, and no set list.
    const QByteArray older = EditImage(RemoveElement(plain, {"SimpleDataList"}), [&](Storage& corbelDoc) {
        std::shared_ptr<Storage> set;
        ASSERT_EQ(corbelDoc.CreateStorage(u"ContentsSet", kCreate, set), 0);
        QByteArray head;
        // Twenty bytes in all: the part ID as it lies in memory, then twelve zero bytes.
        head.append(reinterpret_cast<const char*>(&partID), 8).append(8, '\0').append(4, '\0');
        AddStream(*set, QStringLiteral("ContentsSet"), head);
    });
    ASSERT_TRUE(document->LoadLayoutBytes(older));
    // The two sets of the saved file went with "SimpleDataList", so the one found can only come
    // from the storage added above.
    ASSERT_EQ(sets().Sets().GetSize(), 1);
    EXPECT_EQ(sets().Sets().GetSet(0)->m_contentsPartID, partID);
}

TEST_F(ContentsSectionTest, DamagedSectionsOpenWithAWarningAndNoHarm)
{
    const QByteArray plain = Save(SaveFormatCurrent);
    const QByteArray huge("\xFF\xFF\xFF\xFF", 4);
    const struct
    {
        QStringList path;
        QByteArray bytes; // replaces the stream (empty: cuts it to nothing)
        int sets;
        int storageFields;
    } cases[] = {
        {{"SimpleDataList", "Size"}, huge, 2, 2},
        {{"StorageContentsField"}, huge, 2, 2},
        {{"ContentsFieldItem", "ContentsFieldItem.0"}, QByteArray("\xFF\xFF\xFF\x7F", 4), 2, 2},
        {{"SimpleDataList", "Data.0", "ContentsSet", "ContentsSet"}, QByteArray("\x01", 1), 2, 2},
    };
    // Each case damages a copy of the same good image, so the damage never adds up from one case
    // to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join(u'/').toStdString());
        const QByteArray damaged = EditImage(plain, [&](Storage& corbelDoc) {
            AtPath(corbelDoc, c.path, kWrite, [&](Storage& parent, const QString& leaf) {
                std::shared_ptr<Stream> stream;
                // A failed ASSERT in here leaves only this lambda; the load and the checks after
                // it still run.
                ASSERT_EQ(parent.CreateStream(leaf, kCreate, stream), 0);
                ASSERT_EQ(stream->Write(c.bytes.constData(), std::uint32_t(c.bytes.size())), 0);
            });
        });
        ASSERT_TRUE(document->LoadLayoutBytes(damaged));
        // One damaged stream gives exactly one warning, and the counts below show that both sets
        // and both storage fields are still there.
        ASSERT_EQ(document->GetLoadWarnings().size(), 1);
        EXPECT_TRUE(document->GetLoadWarnings()[0] == DocumentMessages::Text(DocumentMessages::StorageContentsDamaged));
        EXPECT_EQ(sets().Sets().GetSize(), c.sets);
        EXPECT_EQ(Fields(ContentsFields::StorageContents).size(), std::size_t(c.storageFields));
    }
}

TEST_F(ContentsSectionTest, AFileThatFailsToOpenLeavesTheDefinitions)
{
    const QStringList before = Contents();
    EXPECT_FALSE(document->LoadLayoutBytes(QByteArray("\x67\x00\x00\x00\xFF", 5)));
    // Contents() lists the sets as well as the definitions, so both must have outlived the refused
    // load.
    EXPECT_EQ(Contents(), before);
}

} // namespace
