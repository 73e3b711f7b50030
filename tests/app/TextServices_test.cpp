// The application's small text and list services as tables.

#include "app/services/TextServices.h"

#include <gtest/gtest.h>

namespace {

TEST(TextServices, SplitMarkedText)
{
    struct Case
    {
        const char* text;
        const char* first;
        const char* second;
        const char* third;
    } cases[] = {
        {"\\1ab\\2cd\\3ef\\", "ab", "cd", "ef"},
        {"\\1ab\\2cd", "ab", "", ""},
        {"lead\\1ab\\2cd\\3ef\\tail", "ab", "cd", "ef"},
        {"\\12x9\\", "x9", "", ""},
        {"no markers", "", "", ""},
    };
    for (const Case& c : cases) {
        QString a, b, d;
        SplitMarkedText(QString::fromUtf8(c.text), a, b, d);
        EXPECT_EQ(a, c.first) << c.text;
        EXPECT_EQ(b, c.second) << c.text;
        EXPECT_EQ(d, c.third) << c.text;
    }
}

TEST(TextServices, LayerRows)
{
    const int expected[] = {7, 10, 0, 1, 2, 3, 4, 5, 6, 8, 9};
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(LayerRowToLayerNumber(row), expected[row]) << row;
    EXPECT_EQ(LayerRowToLayerNumber(11), 0);
    EXPECT_EQ(LayerRowToLayerNumber(-1), 0);
}

TEST(TextServices, KeywordHistory)
{
    QStringList history{"a", "b", "c"};
    AddSearchKeywordHistory(history, "c");
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.mid(0, 4), (QStringList{"c", "a", "b", ""}));
    for (int i = 0; i < 12; ++i)
        AddSearchKeywordHistory(history, QString::number(i));
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), "11");
    EXPECT_EQ(history.last(), "2");
}

TEST(TextServices, DocumentFilter)
{
    EXPECT_EQ(GetDocumentFilter(0, "edition", "テッサロ ファイル", ".Q3D"), "テッサロ ファイル|*.Q3D||");
    EXPECT_EQ(GetDocumentFilter(2, "edition", "x", ".Q3D"), "edition");
}

} // namespace
