// The owning list of stored rows: its storage form, rows missing from a stored list, and the
// removal of rows named in another array.
#include "document/contents/ContentsTestSupport.h"

#include "document/contents/CContentDataList.h"

using namespace contentstest;

namespace {

// Checks how the list of rows is written to a compound storage, read back when a row is gone, and
// thinned out by pointer. LoadSaveOle works in both directions, its bool choosing between saving
// and loading, and WriteImage and ReadImage give it the storage to work on.
TEST(CSimpleDataListTest, StoredFormAndMissingRows)
{
    CContentDataList empty;
    const BlockPtr bare = WriteImage(103, [&](CCompoundStorage& s) { empty.LoadSaveOle(s, true, -1); });
    EXPECT_EQ(StreamBytes(bare, {"SimpleDataList", "Size"}), U32(0));
    EXPECT_FALSE(Exists(bare, {"SimpleDataList", "Data.0"}));

    CContentDataList list;
    for (std::uint64_t id : {11, 12, 13})
        list.Add(std::make_unique<CContentsDataSet>(id, 0));
    const BlockPtr image = WriteImage(103, [&](CCompoundStorage& s) {
        list.LoadSaveOle(s, true, -1);
        ASSERT_TRUE(s.OpenStorage(u"SimpleDataList"));
        // Removes the middle row but leaves the stored Size alone, so the load meets a gap between
        // Data.0 and Data.2.
        ASSERT_EQ(s.m_current->DestroyElement(u"Data.1"), 0);
    });
    EXPECT_EQ(StreamBytes(image, {"SimpleDataList", "Data.2", "ContentsSet", "ContentsSet"}), U64(13) + U64(0) + U32(0));
    ReadImage(image, 103, [&](CCompoundStorage& s) {
        CContentDataList read;
        read.Add(std::make_unique<CContentsDataSet>(99, 0)); // replaced by what is read
        // A missing row does not fail the load: it still returns 1, the rows found close up to
        // indexes 0 and 1, and LoadWasWhole alone tells of the loss.
        EXPECT_EQ(read.LoadSaveOle(s, false, -1), 1);
        ASSERT_EQ(read.GetSize(), 2);
        EXPECT_EQ(read.GetSet(0)->m_contentsPartID, 11u);
        EXPECT_EQ(read.GetSet(1)->m_contentsPartID, 13u);
        EXPECT_FALSE(read.LoadWasWhole());
    });
}

TEST(CSimpleDataListTest, RemoveObjectsTakesEachRowOnce)
{
    CContentDataList list;
    for (std::uint64_t id : {1, 2, 3})
        list.Add(std::make_unique<CContentsDataSet>(id, 0));
    CContentsDataSet stranger;
    CSimpleDataSet* second = list.GetAt(1);
    // Rows 2 and 3 leave the list, and one entry for each leaves this array, so the stranger and
    // the repeated pointer remain. That pointer is then only compared, not followed.
    std::vector<CSimpleDataSet*> named{second, &stranger, second, list.GetAt(2)};
    list.RemoveObjects(named);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetSet(0)->m_contentsPartID, 1u);
    EXPECT_EQ(named, (std::vector<CSimpleDataSet*>{&stranger, second})) << "the first occurrence goes";
}

} // namespace
