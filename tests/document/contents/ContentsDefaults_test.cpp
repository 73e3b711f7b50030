// The storage-contents fields a new layout starts with: the shipped file's headings, types
// included, taken only while no field is defined.
#include "document/contents/ContentsFields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ContentsFields::Array;
using ContentsFields::StorageContents;

// Runs LoadDefaults against the shipped data folder and a temporary one, then compares the
// resulting definitions as name and type pairs. The definitions live in global arrays that outlast
// a test, and loading depends on whether they are empty, so the fixture frees them before and
// after each test.
class ContentsDefaultsTest : public ::testing::Test
{
protected:
    ContentsDefaultsTest() { ContentsFields::FreeAll(); }
    ~ContentsDefaultsTest() override { ContentsFields::FreeAll(); }

    std::vector<std::pair<QString, int>> fields() const
    {
        std::vector<std::pair<QString, int>> out;
        for (const auto& field : Array(StorageContents))
            out.emplace_back(field->m_name, field->m_type);
        return out;
    }
};

TEST_F(ContentsDefaultsTest, TheShippedFileDefinesNameQuantityAndDocument)
{
    ASSERT_TRUE(ContentsFields::LoadDefaults(QStringLiteral(TESSARO_SHIPPED_DATA)));
    EXPECT_EQ(fields(), (std::vector<std::pair<QString, int>>{
                            {QStringLiteral("品名"), 0}, {QStringLiteral("数量"), 1}, {QStringLiteral("資料"), 3}}));
    // The shipped headings go to the storage contents alone; the extended information keeps its
    // own, still empty array.
    EXPECT_TRUE(Array(ContentsFields::ExtendedInfo).empty());
}

TEST_F(ContentsDefaultsTest, FieldsAlreadyDefinedOrNoFileLeaveTheFieldsAsTheyAre)
{
    QTemporaryDir folder;
    // The folder exists but holds no defaults file yet; the next call passes no folder at all.
    EXPECT_FALSE(ContentsFields::LoadDefaults(folder.path()));
    EXPECT_FALSE(ContentsFields::LoadDefaults(QString()));
    EXPECT_TRUE(Array(StorageContents).empty());

    QFile file(QDir(folder.path()).filePath(QString::fromUtf16(ContentsFields::kDefaultsFile)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A heading without a suffix gets type 0, and ":N" gives type 1 and is cut from the name.
    file.write(QStringLiteral("棚,段:N\r\n").toUtf8());
    file.close();
    Array(StorageContents).push_back(std::make_unique<CStorageContentsField>(QStringLiteral("備考"), 0));
    // The file is readable now, so the refusal comes from the one field defined above.
    EXPECT_FALSE(ContentsFields::LoadDefaults(folder.path()));
    EXPECT_EQ(fields(), (std::vector<std::pair<QString, int>>{{QStringLiteral("備考"), 0}}));

    ContentsFields::FreeAll();
    // The same file is accepted once the array is empty.
    ASSERT_TRUE(ContentsFields::LoadDefaults(folder.path()));
    EXPECT_EQ(fields(), (std::vector<std::pair<QString, int>>{{QStringLiteral("棚"), 0}, {QStringLiteral("段"), 1}}));
}

} // namespace
