#include "propwin/ProductPage.h"

#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray encode(const QString& text) { return EncodeQueryValue(platform::text::toAnsi(text)); }
} // namespace

TEST(ProductPage, EncodesAsEucJp)
{
    struct Case
    {
        QByteArray ansi;
        QByteArray expected;
    };
    const Case cases[] = {
        {"ABC-12", "ABC%2D12"},
        {"a b", "a%20b"},
        {"\x83\x41", "%A5%A2"},             // full-width katakana A
        {"\xB1", "%A5%A2"},                 // half-width katakana A
        {"\xB6\xDE", "%A5%AB%A1%AB"},       // half-width KA and the voiced mark, kept apart
        {"\xA0", "%A0"},                    // not katakana for the encoder
        {"x\x83", "x"},                     // a lone lead byte at the end is dropped
        {"\x88\x9F", "%B0%A1"},             // the first kanji of level 1
        {"\xE0\x40", "%DF%A1"},             // a lead byte above 0x9F
        {"\x81\x9E", "%A1%FE"},             // a trail byte from 0x9E
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeQueryValue(c.ansi), c.expected) << c.ansi.toHex().toStdString();
    EXPECT_EQ(HalfKanaToJis(0x9F), 0);
    EXPECT_EQ(HalfKanaToJis(0xA1), 0x2123);
    EXPECT_EQ(HalfKanaToJis(0xDD), 0x2573);
    EXPECT_EQ(HalfKanaToJis(0xDF), 0x212C);
    // Longer values than the old fixed area held are encoded whole.
    EXPECT_EQ(encode(QString(200, u'机')).size(), 200 * 6);
}

TEST(ProductPage, ComposedAddress)
{
    EXPECT_EQ(ProductAddress("http://p.example/q", " ABC-12 ", "N 1", "", u"机"_qs),
              "http://p.example/q?maker=ABC%2D12&number=N%201&series=&name=%B4%F9");
}

TEST(ProductPage, OpensOnlyAWebAddressFromTheProductFile)
{
    struct Case
    {
        const char* content; // null: no file
        int result;
        int message;
        QString opened;
    };
    const Case cases[] = {
        {nullptr, -1, 38817, ""},
        {"https://p.example/page", 0, 0, "https://p.example/page?maker=M&number=&series=&name="},
        {"http://p.example/x\0junk", 0, 0, "http://p.example/x?maker=M&number=&series=&name="},
        {"/usr/bin/xterm", -1, 38817, ""},
        {"file:///etc/passwd", -1, 38817, ""},
        {"javascript:alert(1)", -1, 38817, ""},
        {"", -1, 38817, ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        if (c.content) {
            QFile file(QDir(folder.path()).filePath("Product"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content, qsizetype(std::strlen(c.content) + (std::strstr(c.content, "junk") ? 5 : 0)));
        }
        QString opened;
        int message = 0;
        EXPECT_EQ(OpenProductPage("M", "", "", "", folder.path() + "/",
                                  [&](const QString& a) { opened = a; return true; },
                                  [&](int id) { message = id; }),
                  c.result)
            << (c.content ? c.content : "none");
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(opened, c.opened);
    }
    // The file is read up to 128 bytes.
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath("Product"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("http://p.example/" + QByteArray(200, 'a'));
    file.close();
    QString opened;
    OpenProductPage("", "", "", "", folder.path(), [&](const QString& a) { opened = a; return true; }, [](int) {});
    EXPECT_EQ(opened, "http://p.example/" + QString(128 - 17, u'a') + "?maker=&number=&series=&name=");
}
