// The upload text normaliser: the tables in their order.
#include "converter/app/UploadTextNormaliser.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(UploadTextNormaliser, Cases)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"ｶﾞｯｺｳ", u"ガッコウ"},
        {u"A&B/C", u"A＆B／C"},
        {u"<a href='x'>;", u"＜a href=’x’＞；"},
        {u"①②", u"(1)(2)"},
        {u"〝x〟", u"”x”"},
        {u"\"\\'`|_%", u"”￥’‘｜＿％"},
        {u"Abc123", u"Abc123"},
        {u"ｰｳﾞﾟ｡", u"ｰウﾞﾟ｡"},
        {u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾞ", u"パピプペポバ"},
        {u"㈱№㍻㎡Ⅳ", u"(株)No.平成m2IV"},
        {u"∵√≒", u"・・・"},
        {u"ｦﾝｧｮ", u"ヲンァョ"},
    };
    for (const auto& [input, expected] : cases) {
        QString text = QString::fromUtf16(input);
        NormaliseUploadText(text);
        EXPECT_EQ(text, QString::fromUtf16(expected)) << QString::fromUtf16(input).toStdString();
    }
}

TEST(UploadTextNormaliser, ExtendedKanjiBlockBecomesDots)
{
    // The first and last codes of the block, and one just after it that stays.
    const QString first = platform::text::fromAnsi("\xED\x40");
    const QString last = platform::text::fromAnsi("\xEE\xEC");
    const QString after = platform::text::fromAnsi("\xEE\xEF");
    QString text = first + QStringLiteral("a") + last + after;
    NormaliseUploadText(text);
    EXPECT_EQ(text, QStringLiteral("・a・") + after);
}

}  // namespace
