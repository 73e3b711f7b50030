// The QR encoder's segments and bit streams, and every symbol read back by zbarimg.
#include "converter/app/QRCodeDialog.h"
#include "converter/app/QRCodeEncoder.h"
#include "platform/text/CodePage.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the first count bits of the encoder's stream as text, the highest bit of each byte first:
// bit 9 is read from byte 1 with a shift of 6. Nothing checks count against the stream, so it must
// not exceed the length that was built.
std::string streamBits(const CQRCodeEncoder& encoder, int count)
{
    std::string bits;
    for (int i = 0; i < count; ++i)
        bits += ((encoder.BitStream()[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    return bits;
}

// The encoder takes unsigned bytes, so this only reinterprets the array's own memory. The pointer
// holds as long as the array lives unchanged.
const unsigned char* bytes(const QByteArray& text)
{
    return reinterpret_cast<const unsigned char*>(text.constData());
}

TEST(QRCodeEncoder, BitStreams)
{
    struct Case {
        QByteArray text;
        int group;
        std::string bits;
    };
    // Each expected string is mode, count and data, joined from adjacent literals. Three digits
    // take 10 bits, two take 7 and one takes 4. Two alphanumeric characters become 45 times the
    // first plus the second: AC is 10 * 45 + 12 = 462, or 00111001110.
    const Case cases[] = {
        // One numeric segment: 012, 345, 67.
        {"01234567", 0, "0001" "0000001000" "0000001100" "0101011001" "1000011"},
        // One alphanumeric segment: AC, -4, 2.
        {"AC-42", 0, "0010" "000000101" "00111001110" "11100111001" "000010"},
        // Two Kanji as one segment of 13-bit values.
        {platform::text::toAnsi(u"点茗"), 0, "1000" "00000010" "0110110011111" "1101010101010"},
        // The count widths follow the version group.
        {"1", 1, "0001" "000000000001" "0001"},
        {"a", 2, "0100" "0000000000000001" "01100001"},
    };
    // One encoder serves all cases, so each build has to start from an empty stream; leftovers of
    // the case before would show in both length and bits.
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (const Case& c : cases) {
        const int length = encoder->BuildBitStream(bytes(c.text), int(c.text.size()), c.group);
        // The length is in bits and covers the segments alone, without terminator or padding.
        EXPECT_EQ(length, int(c.bits.size())) << c.text.toStdString();
        EXPECT_EQ(streamBits(*encoder, length), c.bits) << c.text.toStdString();
    }
}

// ChooseMode reads ahead from the start of the text and names the mode of the segment that begins
// there. How far it looks depends on the version group, since wider count fields make a switch of
// mode dearer.
TEST(QRCodeEncoder, LookAheadChoosesTheSegments)
{
    struct Case {
        QByteArray text;
        int group;
        CQRCodeEncoder::Mode mode;
    };
    using M = CQRCodeEncoder;
    // Positions count from 0. In 1234567A the letter is at 7, just outside the first group's
    // window of 7 but inside the wider one of the next group. In ABCDEf the small letter is at 5
    // and within 6, in ABCDEFg it is at 6 and beyond. A lone lead byte has no partner to form a
    // Kanji and stays a byte.
    const Case cases[] = {
        {"12\nabc", 0, M::Byte},       // a non-alphanumeric byte within 4
        {"12345\n", 0, M::Numeric},    // ... not within 4
        {"123A", 0, M::Alphanumeric},  // a letter within 7
        {"1234567A", 0, M::Numeric},   // ... not within 7
        {"1234567A", 1, M::Alphanumeric},
        {"ABCDEF", 0, M::Alphanumeric},
        {"ABCDEf", 0, M::Byte},
        {"ABCDEFg", 0, M::Alphanumeric},  // the window is 6 wide in the first group
        {"abc", 0, M::Byte},
        {"\x93\x5F", 0, M::Kanji},
        {"\x93", 0, M::Byte},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::ChooseMode(bytes(c.text), int(c.text.size()), c.group), c.mode) << c.text.toStdString();
}

TEST(QRCodeEncoder, CodeAndAddressSplitAtTheLineFeed)
{
    // 8 digits, a line feed and 40 bytes of address: a numeric segment, then one 8-bit segment of 41.
    const QByteArray text = "12345678\nhttps://aerie.korvath.example/viewer/abc";
    // The bit counts below are worked out for exactly this length, so a changed address stops the
    // test here.
    ASSERT_EQ(text.size(), 49);
    auto encoder = std::make_unique<CQRCodeEncoder>();
    const int length = encoder->BuildBitStream(bytes(text), int(text.size()), 0);
    // Eight digits split into 3, 3 and 2 and take 10 + 10 + 7 = 27 bits. The numeric segment thus
    // ends after 41 bits, which is where the next mode is read below, and the total is 381.
    EXPECT_EQ(length, 4 + 10 + 27 + 4 + 8 + 41 * 8);
    EXPECT_EQ(streamBits(*encoder, 4), "0001");
    EXPECT_EQ(streamBits(*encoder, 45).substr(41), "0100");
    ASSERT_TRUE(encoder->Encode(1, 0, true, -1, text.constData(), int(text.size())));
    // At this level version 3 holds 44 data bytes, or 352 bits, too few for 381; version 4 holds
    // 64 bytes.
    EXPECT_EQ(encoder->version, 4);

    QRPictureInfo info;
    const QImage picture = RenderQRBitmap(1, 0, true, -1, 4, text, &info);
    // Version 4 is 33 modules wide. With a margin of 4 modules on either side that makes 41, at 4
    // pixels each 164.
    EXPECT_EQ(picture.width(), 164);
    EXPECT_EQ(info.width, 164);
    EXPECT_EQ(info.version, 4);
}

TEST(QRCodeEncoder, VersionsAndFailures)
{
    auto encoder = std::make_unique<CQRCodeEncoder>();
    // A length of 0 makes the encoder measure the text up to its terminating null. The empty text
    // below therefore has nothing to encode and fails.
    ASSERT_TRUE(encoder->Encode(1, 0, false, -1, "01234567", 0));
    EXPECT_EQ(encoder->version, 1);
    EXPECT_EQ(encoder->moduleCount, 21);
    // This module is dark in every symbol. It lies in column 8 and row 4 * version + 9, so 13 for
    // version 1, and the grid is indexed by column first.
    EXPECT_EQ(encoder->grid[8][13], 1);  // the dark module

    EXPECT_FALSE(encoder->Encode(1, 0, false, -1, "", 0));
    // A requested version wins when it is large enough; a small one only with auto-extend.
    ASSERT_TRUE(encoder->Encode(1, 12, false, -1, "01234567", 0));
    EXPECT_EQ(encoder->version, 12);
    // Thirty bytes need 4 + 8 + 240 = 252 bits. Versions 1 and 2 hold 128 and 224 at this level,
    // so auto-extend has to go on to version 3 with its 352.
    const QByteArray long30(30, 'a');
    EXPECT_FALSE(encoder->Encode(1, 1, false, -1, long30.constData(), int(long30.size())));
    ASSERT_TRUE(encoder->Encode(1, 1, true, -1, long30.constData(), int(long30.size())));
    EXPECT_EQ(encoder->version, 3);
    // 2954 bytes overflow the stream; 2953 fill version 40-L.
    const QByteArray big(2954, 'a');
    EXPECT_FALSE(encoder->Encode(0, 0, true, -1, big.constData(), int(big.size())));
    // The same buffer is passed with a shorter length. 2953 bytes need 4 + 16 + 23624 = 23644 of
    // the 23648 bits there are, and one more byte would exceed them.
    EXPECT_TRUE(encoder->Encode(0, 0, true, -1, big.constData(), 2953));
    EXPECT_EQ(encoder->version, 40);
    // A given mask is used.
    ASSERT_TRUE(encoder->Encode(3, 0, false, 5, "AC-42", 0));
    EXPECT_EQ(encoder->mask, 5);
}

// zbarimg reads the saved picture back to the text's bytes.
QByteArray decode(const QString& path)
{
    QProcess zbar;
    // The binary setting keeps zbarimg from converting the character set, so Japanese text comes
    // back in the bytes that were encoded. The raw option leaves out the symbol type in front of
    // the data.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), path});
    // This is also false when zbarimg cannot be started. The returned sentence equals none of the
    // test texts, so the comparison in the caller fails and shows it.
    if (!zbar.waitForFinished(60000))
        return "(zbarimg did not end)";
    QByteArray out = zbar.readAllStandardOutput();
    // At most one line feed is taken off, so a test text must not itself end in one.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

TEST(QRCodeEncoder, ZbarReadsEverySymbol)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray text;
        int level;
        int version;  // expected
    };
    // The 41 digits need 4 + 10 + 137 = 151 of version 1's 152 bits; the 42nd brings it to 154 and
    // forces version 2.
    const Case cases[] = {
        {"01234567", 1, 1},
        {"AC-42", 1, 1},
        {"Hello, World", 0, 1},
        {platform::text::toAnsi(u"点茗漢字のコード"), 2, 2},
        {platform::text::toAnsi(u"ｶﾞｯｺｳ半角かな"), 3, 2},
        {"AC1001\nhttps://aerie.korvath.example/m/", 1, 3},
        {"12345678\nhttps://aerie.korvath.example/viewer/abc", 1, 4},
        // At their capacity limits.
        {QByteArray(41, '7'), 0, 1},
        {QByteArray(42, '7'), 0, 2},
        {QByteArray(7089, '9'), 0, 40},
        {QByteArray(4296, 'Z'), 0, 40},
        {QByteArray(2953, 'x'), 0, 40},
        {QByteArray(1273, 'x'), 3, 40},
        {platform::text::toAnsi(QString(1817, QChar(u'漢'))), 0, 40},
    };
    int index = 0;
    for (const Case& c : cases) {
        QRPictureInfo info;
        const QImage picture = RenderQRBitmap(c.level, 0, true, -1, 3, c.text, &info);
        ASSERT_FALSE(picture.isNull()) << index;
        EXPECT_EQ(info.version, c.version) << index;
        // The number gives each symbol a file of its own. It is raised only here, after the checks
        // above have used it to name the case.
        const QString path = dir.filePath(QStringLiteral("qr%1.png").arg(index++));
        ASSERT_TRUE(picture.save(path));
        // The message is cut to 60 bytes because the longest text has 7089.
        EXPECT_EQ(decode(path), c.text) << c.text.left(60).toStdString();
    }
    // One past the limits: no picture.
    for (const auto& [text, level] : {std::pair{QByteArray(7090, '9'), 0}, std::pair{QByteArray(1274, 'x'), 3}})
        EXPECT_TRUE(RenderQRBitmap(level, 0, true, -1, 3, text, nullptr).isNull());
}

TEST(QRCodeEncoder, EveryMaskAndLevelDecodes)
{
    QTemporaryDir dir;
    const QByteArray text = "AC1001\nhttps://aerie.korvath.example/m/";
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (int level = 0; level < 4; ++level)
        for (int mask = 0; mask < 8; ++mask) {
            QRPictureInfo info;
            // Version 7 is fixed and auto-extend is off, so all 32 symbols have the same layout
            // and differ in level and mask alone. A reader takes both from the format bits, so a
            // wrong mask number there would spoil the decoded text.
            const QImage picture = RenderQRBitmap(level, 7, false, mask, 3, text, &info);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(info.mask, mask);
            EXPECT_EQ(info.version, 7);  // with the version information
            const QString path = dir.filePath(QStringLiteral("m%1%2.png").arg(level).arg(mask));
            ASSERT_TRUE(picture.save(path));
            EXPECT_EQ(decode(path), text) << "level " << level << " mask " << mask;
        }
}

// The limit is 1024 bytes after conversion to the code page, not 1024 characters: 512 Kanji of two
// bytes each just fit. Each text set replaces the picture, so one that is too long must clear the
// last picture and not leave it standing.
TEST(QRPreview, TextsBeyondTheControlGetNoPicture)
{
    CDialogQRPreviewCtrl preview;
    preview.SetLevel(0);
    preview.SetText(QString(1024, QLatin1Char('a')));
    EXPECT_FALSE(preview.Picture().isNull());
    preview.SetText(QString(1025, QLatin1Char('a')));
    EXPECT_TRUE(preview.Picture().isNull());
    preview.SetText(QString(512, QChar(u'漢')));  // 1024 bytes
    EXPECT_FALSE(preview.Picture().isNull());
    preview.SetText(QString());
    EXPECT_TRUE(preview.Picture().isNull());
    // A module size out of range draws one pixel per module.
    QRPictureInfo info;
    RenderQRBitmap(1, 0, true, -1, 25, "01234567", &info);
    EXPECT_EQ(info.moduleSize, 1);
    // Version 1 has 21 modules, and the margin of 4 on both sides makes 29, at one pixel each.
    EXPECT_EQ(info.width, 29);
}

TEST(QRPreview, SaveReportsFailure)
{
    QTemporaryDir dir;
    CDialogQRPreviewCtrl preview;
    EXPECT_FALSE(preview.SaveImage(dir.filePath("empty.png")));  // no picture yet
    preview.SetModuleSize(4);
    preview.SetText(QStringLiteral("AC1001\nhttps://aerie.korvath.example/m/"));
    QRPictureInfo info;
    // The info is taken before saving, so that the width of the file can be held against that of
    // the preview.
    ASSERT_TRUE(preview.GetInfo(info));
    EXPECT_FALSE(preview.SaveImage(dir.filePath("no/such/folder/code.png")));
    // The suffix selects the image format, in any case of letters: an unknown one fails, while the
    // .PNG below is written.
    EXPECT_FALSE(preview.SaveImage(dir.filePath("code.unknownformat")));
    const QString path = dir.filePath("code.PNG");
    ASSERT_TRUE(preview.SaveImage(path));
    const QImage saved(path);
    EXPECT_EQ(saved.width(), info.width);
    EXPECT_EQ(decode(path), QByteArray("AC1001\nhttps://aerie.korvath.example/m/"));
}

}  // namespace
