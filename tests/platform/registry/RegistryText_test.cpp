// The store's text form: keys exist through their subkeys without entries of their own, so a
// text of deeply nested names reads and writes in time and size linear in it; paths beyond the
// registry's limits are refused.
#include "platform/registry/RegistryText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace platform::registry;

namespace {

// A header of `depth` nested names of `length` characters each, with one value.
QString nested(qsizetype depth, qsizetype length)
{
    QStringList parts;
    for (qsizetype i = 0; i < depth; ++i)
        parts.append(QString(length, QChar(char16_t(u'a' + i % 26))));
    return u'[' + parts.join(u'\\') + u"]\n\"v\"=dword:00000001\n"_qs;
}

} // namespace

TEST(RegistryText, NestedNamesReadAndWriteLinearly)
{
    for (const auto &[depth, length] : {std::pair<qsizetype, qsizetype>{kMaxKeyDepth, 1}, {kMaxKeyDepth, 30}, {40, 255}}) {
        SCOPED_TRACE(depth * length);
        const QString text = nested(depth, length);
        const KeyTree tree = parseRegistryText(text);
        ASSERT_EQ(tree.size(), 1u);
        const QString written = formatRegistryText(tree);
        EXPECT_LT(written.size(), text.size() + 64); // one header, not one per parent
        const KeyTree again = parseRegistryText(written);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again.begin()->second.path, tree.begin()->second.path);
        EXPECT_EQ(again.begin()->second.values, tree.begin()->second.values);
    }
}

TEST(RegistryText, PathsBeyondTheLimitsAreRefused)
{
    const KeyTree tree = parseRegistryText(nested(kMaxKeyDepth + 1, 1) + nested(2, kMaxKeyNameLength + 1)
                                           + u"[Ok\\Key]\n\"n\"=\"x\"\n"_qs);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.begin()->second.path, u"Ok\\Key");
    EXPECT_FALSE(isValidKeyPath(u""));
    EXPECT_TRUE(isValidKeyPath(QString(kMaxKeyNameLength, u'x')));
}

TEST(RegistryText, ParentsExistThroughTheirSubkeys)
{
    const KeyTree tree = parseRegistryText(u"[Software\\Korvath\\Tessaro\\Print]\n[software\\korvath\\Tessaro\\Color\\Pen]\n"
                                           u"[Software\\Other]\n[Software\\Korvath\\Tessaro Plus]\n"_qs);
    ASSERT_EQ(tree.size(), 4u);
    // A key without an entry is spelt as the first key under it has it.
    EXPECT_EQ(existingKeyPath(tree, u"software\\korvath"_qs), u"Software\\Korvath");
    EXPECT_EQ(existingKeyPath(tree, u"software\\korvath\\tessaro\\color"_qs), u"software\\korvath\\Tessaro\\Color");
    EXPECT_EQ(existingKeyPath(tree, u"software\\korvath\\tessaro\\print"_qs), u"Software\\Korvath\\Tessaro\\Print");
    EXPECT_EQ(existingKeyPath(tree, u"software\\korv"_qs), std::nullopt);
    EXPECT_EQ(existingKeyPath(tree, u"software\\korvath\\tessaro\\print\\x"_qs), std::nullopt);
    const auto children = subKeys(tree, u"software\\korvath\\tessaro"_qs);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.begin()->second, u"Color");
    EXPECT_EQ(std::next(children.begin())->second, u"Print");
    EXPECT_EQ(subKeys(tree, u"software\\korvath"_qs).size(), 2u); // "Tessaro" once, "Tessaro Plus"
}
