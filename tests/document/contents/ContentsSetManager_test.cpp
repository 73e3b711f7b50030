// The document's contents sets: lookups and removals by part and kind, keyword preparation, both
// searches, and sets that outlive their part until the undo history is purged.
#include "document/DocumentFixture.h"

#include "document/contents/CContentsSetManager.h"
#include "parts/part/skPart.h"

using namespace doctest;

namespace {

// These tests build parts and sets in a live document, then check what CContentsSetManager finds
// or removes. Part() adds a part to the document's list, and Row() attaches a set to it by ID, so
// parts and sets are linked by number alone. The two search helpers turn hits into short strings,
// which makes their order, kind and value comparable in one step. Searches take the primitive list
// as an argument because sets stay in the manager while their part is deleted, and the list is
// what tells whether a part is alive.
class ContentsSetManagerTest : public DocumentTest
{
protected:
    CContentsSetManager& sets() { return document->GetContentsSets(); }

    skPart* Part(const QString& managementID)
    {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        part->m_managementID = managementID;
        add(part);
        return part;
    }
    static std::uint64_t ID(const skPrimitive* part) { return part->m_id.GetValue(); }
    // A set of the part with the field values given as name, value, name, value...
    CContentsDataSet* Row(const skPrimitive* part, const QStringList& values, bool extended = false)
    {
        auto set = std::make_unique<CContentsDataSet>(extended ? 0 : ID(part), extended ? ID(part) : 0);
        // Values are read in pairs and a last name without a value is dropped: three entries give
        // one record. Every record gets type 0.
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            set->SetData(std::make_unique<CStorageContentsData>(values[i], 0, values[i + 1]));
        // The manager takes ownership; the returned pointer is for comparing and is good only
        // until the set is removed.
        return sets().AddSet(std::move(set));
    }
    // The hits as "managementID kind field=value".
    static QStringList Hits(const std::vector<CSearchResult>& results)
    {
        QStringList lines;
        // Every hit must be an skPart, since the cast result is used directly. The two-argument
        // arg() fills both places in one pass, so a percent sign with a digit in the field name is
        // not taken for a placeholder.
        for (const CSearchResult& hit : results)
            lines << QStringLiteral("%1 %2 %3=%4")
                         .arg(dynamic_cast<skPart*>(hit.object)->m_managementID)
                         .arg(hit.kind)
                         .arg(hit.field, hit.value);
        return lines;
    }
    QStringList Search(const QString& text)
    {
        std::vector<CSearchResult> results;
        sets().Search(list(), text, results);
        return Hits(results);
    }
    QStringList SearchInField(const QString& field, const QString& text)
    {
        std::vector<CSearchResult> results;
        sets().SearchInField(list(), field, text, results);
        return Hits(results);
    }
};

TEST_F(ContentsSetManagerTest, KeywordPreparation)
{
    // The rules held here: text is lowercased, the ideographic space U+3000 separates words just
    // as the ASCII space does, runs of spaces give no blank keywords, and a comma is part of a
    // word.
    const struct
    {
        QString text;
        QStringList keywords;
    } cases[] = {
        {QStringLiteral("ABC\u3000棚"), {"abc", "棚"}},
        {"  a   b ", {"a", "b"}},
        {"", {}},
        {QStringLiteral("\u3000 \u3000"), {}},
        {"Ab,C", {"ab,c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CContentsSetManager::PrepareKeywords(c.text), c.keywords) << c.text.toStdString();
}

TEST_F(ContentsSetManagerTest, SearchesFindOnePartOnceAndEachRowInField)
{
    skPart* a = Part("A-1");
    skPart* b = Part("B-2");
    Row(a, {"Shelf", "Abc-File", "品名", "binder"});
    Row(a, {"Shelf", "abc box"});
    Row(b, {"Note", "only here"}, true);

    // Both rows of A-1 contain "abc", but this search reports a part once, with its first match;
    // the field search below lists both rows. The number after the ID is the kind of hit: 2 for
    // storage contents, 1 for extended information, 0 for the part's own attributes.
    EXPECT_EQ(Search("ABC"), QStringList{"A-1 2 Shelf=Abc-File"});
    EXPECT_EQ(SearchInField("", "abc"), (QStringList{"A-1 2 Shelf=Abc-File", "A-1 2 Shelf=abc box"}));
    EXPECT_EQ(Search("here"), QStringList{"B-2 1 Note=only here"});
    // A field named in another case is the same field; another field finds nothing.
    EXPECT_EQ(SearchInField("shelf", "box"), QStringList{"A-1 2 Shelf=abc box"});
    // "box" does occur, but under Shelf, so it is the field name that rules it out.
    EXPECT_TRUE(SearchInField("品名", "box").isEmpty());
    // The second keyword is tried when the first finds nothing in a set.
    EXPECT_EQ(Search("zzz binder"), QStringList{"A-1 2 品名=binder"});
    // Spaces alone leave no keywords, and no keywords means no hits rather than all sets.
    EXPECT_TRUE(Search("   ").isEmpty());
}

TEST_F(ContentsSetManagerTest, SearchFindsPartsByTheirOwnAttributesAfterTheirContents)
{
    skPart* a = Part("A-1");
    skPart* b = Part("B-2");
    skPart* c = Part("C-3");
    // The price is searched as text with six decimals, 12000.000000, which is why the query
    // "12000.0" matches it.
    a->m_price = 12000;
    b->m_attribText[3] = QStringLiteral("Yamada 太郎");
    b->m_attribText[6] = QStringLiteral("hidden");
    c->m_attribText[11] = QStringLiteral("注釈 BENCH");
    // C-3 now matches "bench" twice, in this set and in its note, so the test can tell which one
    // is reported.
    Row(c, {"Shelf", "bench"});

    const struct
    {
        QString text;
        QStringList hits;
    } cases[] = {
        {"12000.0", {"A-1 0 価格=12000.000000"}},
        {"yamada", {"B-2 0 個人名=Yamada 太郎"}},
        {"hidden", {}},                                   // attribute text 7 is not searched
        {"bench", {"C-3 2 Shelf=bench"}},                 // the contents hit comes first, once
        {"注釈", {"C-3 0 =注釈 BENCH"}},                  // the note has no caption
        {"b-2 yamada", {"B-2 0 管理ID=B-2"}},             // keywords in order, one hit per part
        {"-", {"A-1 0 管理ID=A-1", "B-2 0 管理ID=B-2", "C-3 0 管理ID=C-3"}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Search(t.text), t.hits) << t.text.toStdString();
}

TEST_F(ContentsSetManagerTest, LookupsAndRemovals)
{
    skPart* a = Part("A-1");
    skPart* b = Part("");
    CContentsDataSet* first = Row(a, {"x", "1"});
    Row(b, {"x", "2"});
    CContentsDataSet* info = Row(a, {"y", "3"}, true);
    Row(a, {"y", "4"}, true);
    CContentsDataSet* second = Row(a, {"x", "5"});

    std::vector<CContentsDataSet*> found{nullptr};
    sets().FindSetsOfPart(ID(a), found);
    EXPECT_EQ(found, (std::vector<CContentsDataSet*>{nullptr, first, second})) << "appended, in list order";
    // Part a has two extended-information sets; the lookup returns the one added first.
    EXPECT_EQ(sets().FindExtendedInfoSet(ID(a)), info);
    EXPECT_EQ(sets().FindExtendedInfoSet(ID(b)), nullptr);
    EXPECT_EQ(sets().FindPartIDByManagementID("A-1"), ID(a));
    EXPECT_EQ(sets().FindPartIDByManagementID(""), ID(b));
    // Zero means no such part, the same value that marks the unused side of a set.
    EXPECT_EQ(sets().FindPartIDByManagementID("none"), 0u);

    document->SetModifiedFlag(false);
    sets().RemoveSetsOfPart(ID(a));
    // Of five sets only the two storage-contents rows of part a are gone. Its two
    // extended-information sets stay, along with the row of part b. The pointers first and second
    // must not be used from here on.
    EXPECT_EQ(sets().Sets().GetSize(), 3);
    EXPECT_TRUE(document->IsModified());
    // A part without sets still marks the document modified.
    document->SetModifiedFlag(false);
    sets().RemoveSetsOfPart(12345);
    EXPECT_TRUE(document->IsModified());

    document->SetModifiedFlag(false);
    sets().RemoveSetsOfKind(CContentsSetManager::ExtendedInfoSets);
    ASSERT_EQ(sets().Sets().GetSize(), 1);
    EXPECT_EQ(sets().Sets().GetSet(0)->m_contentsPartID, ID(b));
    sets().RemoveSetsOfKind(0);
    EXPECT_EQ(sets().Sets().GetSize(), 1) << "other kinds remove nothing";
    sets().RemoveSetsOfKind(CContentsSetManager::StorageContentsSets);
    EXPECT_EQ(sets().Sets().GetSize(), 0);
    // The flag was cleared before the three calls by kind, so removal by kind leaves it alone,
    // unlike removal by part. A caller that needs the document marked has to do it itself.
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ContentsSetManagerTest, SetsOfADeletedPartWaitForThePurgeOfTheHistory)
{
    skPart* kept = Part("K");
    skPart* gone = Part("G");
    Row(kept, {"f", "shared"});
    Row(gone, {"f", "shared"});
    Row(gone, {"g", "info"}, true);
    // Closes the step that added the parts, so that the Undo below takes back the deletion and not
    // the additions.
    list().NextStep();
    gone->MarkDeleted(list());
    EXPECT_EQ(Search("shared"), QStringList{"K 2 f=shared"}) << "a deleted part is never reported";
    EXPECT_EQ(sets().Sets().GetSize(), 3);

    // Undo only revives the part. Its sets never left the manager, so they are found again at
    // once.
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(Search("shared"), (QStringList{"K 2 f=shared", "G 2 f=shared"}));
    ASSERT_TRUE(list().Redo());
    list().PurgeHistory();
    // The purge ends the last chance to undo the deletion, so both sets of the deleted part go,
    // the extended-information one included.
    EXPECT_EQ(sets().Sets().GetSize(), 1);
    EXPECT_EQ(sets().Sets().GetSet(0)->m_contentsPartID, ID(kept));
}

} // namespace
