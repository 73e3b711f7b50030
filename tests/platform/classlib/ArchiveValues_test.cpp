// Numbers, texts and counts of the archive, byte for byte.
#include "ArchiveTesting.h"

#include <QString>

#include <cstdint>
#include <limits>

namespace {

// Pins down the stored form of plain values by comparing what a storing archive writes with hex
// written by hand, then reading the same bytes back. Lengths and counts are tried on both sides of
// each point where their form grows, and truncated or oversized input must end in a particular
// exception cause. The tests share no state; each makes its own archives.
TEST(ArchiveValues, NumbersAreLittleEndianInTheirOwnSize)
{
    const QByteArray bytes = stored([](CArchive& ar) {
        // The casts select the stored size, as nothing in the data records a type. The int16 -2
        // takes two bytes, FE FF, and the double -2.5 takes eight.
        ar << std::uint8_t(0xAB) << std::int16_t(-2) << std::uint32_t(0x01020304)
           << std::int64_t(-1) << std::uint64_t(0x1122334455667788ull) << 1.0f << -2.5;
    });
    EXPECT_EQ(bytes, hexBytes("AB FEFF 04030201 FFFFFFFFFFFFFFFF 8877665544332211"
                              "0000803F 00000000000004C0"));

    loaded(bytes, [](CArchive& ar) {
        std::uint8_t u8;
        std::int16_t i16;
        std::uint32_t u32;
        std::int64_t i64;
        std::uint64_t u64;
        float f;
        double d;
        // The variables must have the same types and order as the values written, or every later
        // value would be read from the wrong place.
        ar >> u8 >> i16 >> u32 >> i64 >> u64 >> f >> d;
        EXPECT_EQ(u8, 0xAB);
        EXPECT_EQ(i16, -2);
        EXPECT_EQ(u32, 0x01020304u);
        EXPECT_EQ(i64, -1);
        EXPECT_EQ(u64, 0x1122334455667788ull);
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(d, -2.5);
    });
}

// The length prefix of a tagged text at each boundary of its forms.
TEST(ArchiveValues, TaggedTextLengthForms)
{
    struct Case
    {
        qsizetype length;
        const char* prefix;
    };
    // After FF FEFF, which marks UTF-16 text, a length up to 254 takes one byte. FF then leads to
    // a two-byte length up to 0xFFFD, and a further FFFF to a four-byte one. 0xFFFE already needs
    // the longest form, as FF FEFF is itself the mark of tagged text.
    const Case cases[] = {
        {0, "FF FEFF 00"},
        {1, "FF FEFF 01"},
        {254, "FF FEFF FE"},
        {255, "FF FEFF FF FF00"},
        {0xFFFD, "FF FEFF FF FDFF"},
        {0xFFFE, "FF FEFF FF FFFF FEFF0000"},
        {0x10000, "FF FEFF FF FFFF 00000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The two bytes of this character differ, so a swapped byte order would show.
        const QString text(c.length, QChar(0x673A));
        const QByteArray prefix = hexBytes(c.prefix);
        const QByteArray bytes = stored([&](CArchive& ar) { ar << text; });
        // The length counts UTF-16 units of two bytes each, not bytes.
        ASSERT_EQ(bytes.size(), prefix.size() + 2 * c.length);
        EXPECT_EQ(bytes.left(prefix.size()), prefix);
        if (c.length > 0)
            EXPECT_EQ(bytes.mid(prefix.size(), 2), hexBytes("3A67"));
        loaded(bytes, [&](CArchive& ar) {
            QString back;
            ar >> back;
            EXPECT_EQ(back, text);
        });
    }
}

TEST(ArchiveValues, TaggedTextCarriesUtf16CodeUnits)
{
    // Three characters but a length of 4: the last lies outside the 16-bit range and is stored as
    // the surrogates D83D DE00.
    const QString text = QStringLiteral("A机") + QString::fromUcs4(U"\U0001F600");
    const QByteArray bytes = stored([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, hexBytes("FF FEFF 04 4100 3A67 3DD8 00DE"));
}

// Untagged texts are narrow bytes in the ANSI code page, with the same
// length forms.
TEST(ArchiveValues, UntaggedTextIsReadInTheAnsiCodePage)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const QByteArray longNarrow(300, 'x');
    const QByteArray veryLongNarrow(0x10000, 'y');
    // Here the length counts bytes, not characters: 3 covers one byte for the letter and two for
    // the kanji. 300 is 0x012C, hence FF 2C01.
    const Case cases[] = {
        {hexBytes("00"), QString()},
        {hexBytes("03 41 8AF7"), QStringLiteral("A机")}, // 机 is 8A F7 in CP932
        {hexBytes("FF 2C01") + longNarrow, QString(300, QChar('x'))},
        {hexBytes("FF FFFF 00000100") + veryLongNarrow, QString(0x10000, QChar('y'))},
    };
    for (const Case& c : cases) {
        loaded(c.bytes, [&](CArchive& ar) {
            QString text;
            ar >> text;
            EXPECT_EQ(text, c.text);
        });
    }
}

TEST(ArchiveValues, CountForms)
{
    struct Case
    {
        std::uint32_t count;
        const char* bytes;
    };
    // Unlike a text length, the count 0xFFFE still fits in two bytes. 0xFFFF announces the
    // four-byte form, so that value has to be written in it as well.
    const Case cases[] = {
        {0, "0000"},
        {0xFFFE, "FEFF"},
        {0xFFFF, "FFFF FFFF0000"},
        {0x12345678, "FFFF 78563412"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, hexBytes(c.bytes));
        loaded(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveValues, TruncatedItemsThrowEndOfFile)
{
    const auto readDouble = [](CArchive& ar) {
        double d;
        ar >> d;
    };
    const auto readText = [](CArchive& ar) {
        QString s;
        ar >> s;
    };
    const auto readCount = [](CArchive& ar) { ar.ReadCount(); };
    // Each input stops in a different place: one byte short of a double, before any length, after
    // one of two characters, right after the mark for a longer length, and halfway through a
    // four-byte count.
    EXPECT_EQ(loadFailure(hexBytes("00000000000000"), readDouble), CArchiveException::endOfFile);
    EXPECT_EQ(loadFailure(hexBytes(""), readText), CArchiveException::endOfFile);
    EXPECT_EQ(loadFailure(hexBytes("FF FEFF 02 4100"), readText), CArchiveException::endOfFile);
    EXPECT_EQ(loadFailure(hexBytes("FF FEFF FF"), readText), CArchiveException::endOfFile);
    EXPECT_EQ(loadFailure(hexBytes("FFFF 0100"), readCount), CArchiveException::endOfFile);
}

// A hostile length larger than the data must fail before anything of that
// size is allocated (the sanitizer and the time limit would catch it).
TEST(ArchiveValues, HugeTextLengthFailsWithoutAllocating)
{
    const auto readText = [](CArchive& ar) {
        QString s;
        ar >> s;
    };
    // Claims 0xFFFFFFFE characters and supplies one. The size in bytes is twice that and no longer
    // fits in 32 bits, so it has to be worked out in a wider type.
    EXPECT_EQ(loadFailure(hexBytes("FF FEFF FF FFFF FEFFFFFF 4100"), readText),
              CArchiveException::endOfFile);
    EXPECT_EQ(loadFailure(hexBytes("FF FFFF FFFFFFFF 41"), readText),
              CArchiveException::endOfFile);
}

TEST(ArchiveValues, WrongDirectionIsRefused)
{
    CMemFile file;
    // The cause names what the archive can do, not what was tried: reading from a storing archive
    // gives writeOnly, writing to a loading one readOnly.
    CArchive storing(&file, CArchive::store);
    double d = 0;
    try {
        storing >> d;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CArchive loading(&file, CArchive::load);
    try {
        loading << d;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveValues, RawBytes)
{
    const QByteArray bytes = stored([](CArchive& ar) { ar.Write("\x01\x02\x03", 3); });
    EXPECT_EQ(bytes, hexBytes("010203"));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    char buffer[8] = {};
    // Read returns how much it got, so its callers must check the result; ReadExact throws if even
    // one byte is missing.
    EXPECT_EQ(ar.Read(buffer, 8), 3) << "Read reports a short read";
    EXPECT_THROW(ar.ReadExact(buffer, 1), CArchiveException);
}

// The stored byte blocks (model data, picture bits): a u32 size, then the
// bytes. A size beyond the data fails before a buffer of that size exists.
TEST(ArchiveValues, SizedByteBlocks)
{
    // Passes the stored size on unchecked, so rejecting a bad one is left to ReadBytes.
    const auto readBlock = [](CArchive& ar) {
        std::uint32_t size = 0;
        ar >> size;
        return ar.ReadBytes(size);
    };
    // A size of 0 is valid and gives an empty block.
    loaded(hexBytes("03000000 0A0B0C 00000000"), [&](CArchive& ar) {
        EXPECT_EQ(readBlock(ar), hexBytes("0A0B0C"));
        EXPECT_TRUE(readBlock(ar).isEmpty());
    });
    EXPECT_EQ(loadFailure(hexBytes("FFFFFFFF 0A0B0C"), readBlock), CArchiveException::endOfFile);
    // Just one byte too many, which a check for absurd sizes alone would let through.
    EXPECT_EQ(loadFailure(hexBytes("04000000 0A0B0C"), readBlock), CArchiveException::endOfFile);
}

} // namespace
