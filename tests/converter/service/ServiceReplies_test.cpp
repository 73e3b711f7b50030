// The service's replies read as text and as XML, with fuzzed replies, the escaping of values,
// the messages and input checks, and the proxy values' scrambled text.
#include "converter/service/CXMLReader.h"
#include "converter/service/Credentials.h"
#include "converter/service/ServiceMessages.h"
#include "converter/service/ServiceTexts.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// The literals in this source are UTF-8 while the replies carry Shift_JIS, so expected bytes are
// converted before they are compared or put into a reply.
QByteArray sjis(const char* utf8)
{
    return platform::text::toAnsi(QString::fromUtf8(utf8));
}

}  // namespace

TEST(StatusReply, IdAndMessageOfTheFirstResponsReadToTheirEndTags)
{
    struct Case {
        const char* what;
        QByteArray text;
        int id;
        QByteArray message;
    };
    // The rows fix the scan's rules. A missing id reads as 0 and a missing message as empty. A
    // value runs to its end tag, so a slash inside it does not end it. Within the first respons a
    // later id replaces an earlier one, so 5 then 6 gives 6. Text that stops before the end tag is
    // still read, so a reply cut after 7 gives 7.
    const Case cases[] = {
        {"id and msg", "<respons><id>1</id><msg>ng</msg></respons>", 1, "ng"},
        {"no id", "<respons><msg>only</msg></respons>", 0, "only"},
        {"a message with slashes", "<respons><id>2</id><msg>2026/12/14 iPhone / iPad</msg></respons>", 2,
         "2026/12/14 iPhone / iPad"},
        {"only the first respons counts", "<respons><id>3</id></respons><respons><id>4</id><msg>x</msg></respons>", 3, ""},
        {"a later element replaces", "<respons><id>5</id><id>6</id></respons>", 6, ""},
        {"Japanese", "<respons><id>1</id><msg>" + sjis("同じデータ名") + "</msg></respons>", 1, sjis("同じデータ名")},
        {"cut short", "<respons><id>7", 7, ""},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        // The old text must be gone afterwards even when the reply is empty or has no msg, so the
        // caller never sees the message of an earlier reply.
        QByteArray message = "left";
        EXPECT_EQ(ParseServiceResponse(c.text, message), c.id) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST(ListReply, ItemsAreCompleteWithTheirSixElementsAndOptionalOnesGoWithTheNext)
{
    ServiceList list;
    // An item is complete once its size has been read. Here size 10 closes the first item, so C1,
    // which follows it, waits until size 20 closes the second. The third item has five of the six
    // elements and is dropped, leaving a count of 2.
    const QByteArray text =
        "<list><item><id>1</id><name>a</name><regtime>2026/01/02 03:04:05</regtime><user>u</user>"
        "<thumb>example.jp/t/1.png</thumb><size>10</size><accesscode>C1</accesscode><free>1</free></item>"
        "<item><id>2</id><name>b</name><regtime>t</regtime><user>v</user><thumb>https://cdn.example.jp/2.png</thumb>"
        "<size>20</size></item>"
        "<item><id>3</id><name>c</name><regtime>t</regtime><user>w</user><thumb>x</thumb></item></list>";
    ASSERT_EQ(ParseServiceList(text, list), 2);  // the third lacks its size
    EXPECT_EQ(list.thumbs[0], "http://example.jp/t/1.png");
    EXPECT_EQ(list.thumbs[1], "https://cdn.example.jp/2.png");  // an absolute address is kept
    EXPECT_EQ(list.regTimes[0], "2026/01/02 03:04:05");
    // The access code after the first item's size belongs to the second item.
    EXPECT_EQ(list.accessCodes[0], "");
    EXPECT_EQ(list.accessCodes[1], "C1");

    QByteArray id, name, regTime, user, thumb, size = "kept";
    // This text holds two complete items and is refused, with size left as it was. Cut ahead of
    // the second item, the same text holds exactly one and is accepted.
    EXPECT_FALSE(ReadFirstListEntry(text, id, name, regTime, user, thumb, size));
    EXPECT_EQ(size, "kept");
    EXPECT_TRUE(ReadFirstListEntry(text.left(text.indexOf("<item><id>2")), id, name, regTime, user, thumb, size));
    EXPECT_EQ(name, "a");
}

TEST(ServiceReplies, FuzzedRepliesNeverBreakTheReaders)
{
    // The fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    QRandomGenerator random(47);
    // Whole tags are mixed in because random bytes alone would hardly ever form one. The list also
    // has unmatched end tags, a two-byte character and its first byte alone.
    const QByteArrayList pieces = {"<id>",  "</id>",   "<msg>",  "</msg>", "<respons>", "</respons>", "<name>",
                                   "<thumb>", "<size>", "<user>", "<regtime>", "http://", "/", "<", ">", "&amp;",
                                   "\x82\xa0", "\x82", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<entry>",
                                   "</entry>", "<!ENTITY a \"b\">", "]]>", "\0"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray text;
        // The count runs from 0 to 39, so empty replies are tried as well.
        const int n = int(random.bounded(40));
        // About one piece in four is a single random byte from 0 to 255; the rest come from the
        // list above.
        for (int i = 0; i < n; ++i)
            text += random.bounded(4) == 0 ? QByteArray(1, char(random.bounded(256))) : pieces[int(random.bounded(pieces.size()))];
        QByteArray message;
        ParseServiceResponse(text, message);
        ServiceList list;
        const int count = ParseServiceList(text, list);
        // Callers use one index across all the columns, so a column shorter than the count would
        // be read past its end.
        ASSERT_EQ(list.ids.size(), count);
        ASSERT_EQ(list.sizes.size(), count);
        CXMLReader reader;
        // ReadXML returns true for malformed text too. The root is then null, its first child is
        // null as well, and the loop below does nothing.
        ASSERT_TRUE(reader.ReadXML(text));
        for (QDomNode child = reader.GetRootElement().firstChild(); !child.isNull(); child = child.nextSibling())
            CXMLReader::GetNodeText(child);
    }
}

TEST(XmlReader, DeclaredEncodingsMalformedTextAndEntities)
{
    CXMLReader reader;
    EXPECT_EQ(reader.TimeoutSec(), 300);
    // Two msg elements and two attributes differing in case are put in on purpose, to show which
    // one a lookup picks.
    const QByteArray sjisText = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r><msg>" + sjis("完了") +
                                "</msg><msg>second</msg><a id=\"7\" ID=\"8\"/></r>";
    ASSERT_TRUE(reader.ReadXML(sjisText));
    const QDomElement root = reader.GetRootElement();
    ASSERT_FALSE(root.isNull());
    // With several elements of the same name, the first one's text is returned. A name that does
    // not occur gives an empty string.
    EXPECT_EQ(CXMLReader::GetNodeText(root, QStringLiteral("msg")), QStringLiteral("完了"));
    EXPECT_EQ(CXMLReader::GetNodeText(root, QStringLiteral("none")), QString());
    const QDomNode a = root.elementsByTagName(QStringLiteral("a")).at(0);
    // Attribute names are matched by case: id gives 7, ID gives 8, and Id, which is not there,
    // gives an empty string.
    EXPECT_EQ(CXMLReader::GetAttribute(a, QStringLiteral("id")), "7");
    EXPECT_EQ(CXMLReader::GetNodeAttribute(a, QStringLiteral("ID")), "8");
    EXPECT_EQ(CXMLReader::GetAttribute(a, QStringLiteral("Id")), "");

    ASSERT_TRUE(reader.ReadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>日本</r>").toUtf8()));
    EXPECT_EQ(CXMLReader::GetNodeText(reader.GetRootElement()), QStringLiteral("日本"));

    // The copy is taken while a document is loaded and must carry that document with it.
    CXMLReader copy = reader;
    EXPECT_EQ(copy.GetDocument().documentElement().text(), QStringLiteral("日本"));

    // The return value does not report bad markup; the null root does. The document read before
    // must not stay behind, or a caller would take the old reply for the new one.
    EXPECT_TRUE(reader.ReadXML("<r><unclosed></r>"));
    EXPECT_TRUE(reader.GetRootElement().isNull());

    // Entities: neither a file from outside nor an expansion bomb is read.
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><r>&e;&e;&e;</r>";
    // Expanded in full, a is 10 characters and each further entity is ten times the one before, so
    // e is 100,000 and the three uses in r make 300,000. The text is given up, which shows as a
    // null root.
    EXPECT_TRUE(reader.ReadXML(bomb));
    EXPECT_TRUE(reader.GetRootElement().isNull());
    EXPECT_TRUE(reader.ReadXML("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    EXPECT_TRUE(reader.GetRootElement().isNull());

    QTemporaryDir dir;
    // A file that cannot be opened does give false, unlike malformed text passed to ReadXML.
    EXPECT_FALSE(reader.LoadXML(dir.filePath("missing.xml")));
}

TEST(ServiceTexts, EscapingTakesAmpersandsFirst)
{
    // If the brackets were replaced first, the ampersand of the new &lt; would be escaped again
    // into &amp;lt;. Text that is already escaped is not recognised, so &amp; becomes &amp;amp;
    // and a value must be escaped once only.
    EXPECT_EQ(EscapeXmlText("a&b<c>\"d\"'e'&amp;"), "a&amp;b&lt;c&gt;&quot;d&quot;&apos;e&apos;&amp;amp;");
}

TEST(ServiceMessages, StatusCodesAndChecks)
{
    EXPECT_EQ(GetServiceStatusMessage(2), QStringLiteral("パスワードが間違っています。"));
    // Codes without a text of their own, negative ones included, give an empty string.
    EXPECT_EQ(GetServiceStatusMessage(6), QString());
    EXPECT_EQ(GetServiceStatusMessage(-1), QString());

    struct Case {
        QString address;
        const char* message;  // null: accepted
    };
    // A dot in front of the @ does not count as part of a domain, so ta.ro@example fails just as
    // taro@example does. An empty address gets the domain message too, and an address may not end
    // in a digit.
    for (const Case& c : {Case{"taro@example.jp", nullptr}, Case{"taro@example", "ドメイン"}, Case{"ta.ro@example", "ドメイン"},
                          Case{"", "ドメイン"}, Case{"taro@example.jp1", "最後の文字"}, Case{"ta ro@example.jp", "使用できない"},
                          Case{"ta\\ro@example.jp", "使用できない"}}) {
        QString message = "unchanged";
        EXPECT_EQ(CheckMailAddress(c.address, message), c.message == nullptr) << c.address.toStdString();
        if (c.message)
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.address.toStdString();
        else
            EXPECT_EQ(message, "unchanged");
    }
    struct Password {
        QString text;
        const char* message;
    };
    // Seven and seventeen characters get the same length message, while eight pass. An underscore
    // is refused although a backslash is allowed, the reverse of what one might expect from the
    // address check.
    for (const Password& p : {Password{"abcdefg", "8文字以上"}, Password{"abcdefghijklmnopq", "8文字以上"},
                              Password{"abcd_efgh", "使用できない"}, Password{"abcd\\efgh", nullptr}, Password{"abcdefgh", nullptr}}) {
        QString message;
        EXPECT_EQ(CheckPassword(p.text, message), p.message == nullptr) << p.text.toStdString();
        if (p.message)
            EXPECT_TRUE(message.contains(QString::fromUtf8(p.message))) << p.text.toStdString();
    }
    struct Field {
        ItemField field;
        QString text;
        const char* message;
    };
    // Length depends on character width: 15 full-width characters pass and 16 do not, and 31
    // half-width letters are refused with the same message. An empty registrant is refused but an
    // empty memo is fine. The address field accepts ? and &, while a percent sign in a data name
    // and an asterisk in a folder name are refused.
    for (const Field& f : {Field{ItemField::Registrant, QString(15, QChar(0x3042)), nullptr},
                           Field{ItemField::Registrant, QString(16, QChar(0x3042)), "15文字まで"},
                           Field{ItemField::Registrant, QString(31, QLatin1Char('a')), "15文字まで"},
                           Field{ItemField::Registrant, QString(), "登録者を入力"},
                           Field{ItemField::DataName, QStringLiteral("a%b"), "使用できません"},
                           Field{ItemField::Memo, QString(), nullptr},
                           Field{ItemField::WebPageUrl, QStringLiteral("https://a/?x=1&y=2"), nullptr},
                           Field{ItemField::WebPageUrl, QString(141, QLatin1Char('u')), "140文字"},
                           Field{ItemField::FolderName, QStringLiteral("a*b"), "フォルダ名に"}}) {
        QString message;
        EXPECT_EQ(CheckItemField(f.field, f.text, message), f.message == nullptr) << f.text.toStdString();
        if (f.message)
            EXPECT_TRUE(message.contains(QString::fromUtf8(f.message))) << message.toStdString();
    }
}

TEST(Credentials, ScrambledTextUnscramblesAndDiffersEachTime)
{
    const QByteArray password = "abc";
    QByteArray first, second;
    int length = 0;
    ASSERT_EQ(ScrambleCredential(&first, 256, &password, &length), 0);
    ASSERT_EQ(ScrambleCredential(&second, 256, &password, &length), 0);
    // The same password gives a different text on each call, so scrambled values cannot be
    // compared with each other; they have to be unscrambled first.
    EXPECT_NE(first, second);
    // Both calls wrote to length, so it now holds the size of the second text.
    EXPECT_EQ(length, second.size());
    for (const QByteArray& scrambled : {first, second}) {
        QByteArray clear;
        ASSERT_EQ(UnscrambleCredential(&clear, 256, &scrambled, &length), 0);
        EXPECT_EQ(clear, password);
        // M = ceil(8N / 6) with N = ceil(8P / 7) for some padded length P.
        bool fits = false;
        for (int p = 4; p < 40; ++p) {
            // Adding 6 and 5 before the integer divisions rounds them up. For p = 4, n is 38 / 7 =
            // 5, and the size is 45 / 6 = 7.
            const int n = (8 * p + 6) / 7;
            fits = fits || scrambled.size() == (8 * n + 5) / 6;
        }
        EXPECT_TRUE(fits) << scrambled.size();
    }
    const QByteArray empty;
    QByteArray out;
    // Each failure has its own code: -3 for empty input, -2 for no input, -1 for no output, and -4
    // when the stated capacity, 8 here, cannot take the result.
    EXPECT_EQ(ScrambleCredential(&out, 256, &empty, &length), -3);
    EXPECT_EQ(ScrambleCredential(&out, 256, nullptr, &length), -2);
    EXPECT_EQ(ScrambleCredential(nullptr, 256, &password, &length), -1);
    EXPECT_EQ(ScrambleCredential(&out, 8, &password, &length), -4);
    const QByteArray proxyUser = "proxyuser";
    ASSERT_EQ(ScrambleCredential(&out, 520, &proxyUser, &length), 0);
    QByteArray decoded = "old";
    // Decode reads what ScrambleCredential wrote, so the two must keep to one format. The old
    // contents of the output are replaced, not added to.
    ASSERT_EQ(kvProxyCode::Decode(&decoded, 520, &out, &length), 0);
    EXPECT_EQ(decoded, proxyUser);
}
