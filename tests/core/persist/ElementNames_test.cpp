// The names of an object's elements in a layout's image.
#include <gtest/gtest.h>

#include <limits>

#include "core/persist/ElementNames.h"

// Builds element names from a word, an index and a suffix and compares the finished strings. An
// index of -1 leaves the number and its dot out, while other values, -2 and both ends of the
// 64-bit range among them, are written in decimal after a dot, so 7 with "._1" gives "Part.7._1".
TEST(IndexedElementName, WordAloneOrWithTheObjectsPlace)
{
    struct Case {
        const char16_t* word;
        std::int64_t index;
        const char16_t* suffix;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"Part", -1, u"", u"Part"},
        {u"Part", -1, u"._1", u"Part._1"},
        {u"Part", 0, u"", u"Part.0"},
        {u"Data", 12499, u"", u"Data.12499"},
        {u"Part", 7, u"._1", u"Part.7._1"},
        {u"Layer", -2, u"", u"Layer.-2"},
        {u"Data", std::numeric_limits<std::int64_t>::max(), u"", u"Data.9223372036854775807"},
        {u"Data", std::numeric_limits<std::int64_t>::min(), u"", u"Data.-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexedElementName(c.word, c.index, c.suffix).toString(), QString::fromUtf16(c.name));
}

TEST(IndexedElementName, ElementsBesideAndNamesLongerThanTheRoomHeld)
{
    // Text added with + is joined as it stands, so it must bring its own dot: "Wall.3" and ".1"
    // make "Wall.3.1".
    EXPECT_EQ((IndexedElementName(u"Wall", 3) + u".1").toString(), u"Wall.3.1"_qs);
    EXPECT_EQ((IndexedElementName(u"Zone", -1) + u"._1").view(), u"Zone._1");
    // Longer than a name is kept without allocation: whole all the same.
    const QString word(60, u'W');
    EXPECT_EQ((IndexedElementName(word, 12345, u".tail") + u".more").toString(), word + u".12345.tail.more"_qs);
}
