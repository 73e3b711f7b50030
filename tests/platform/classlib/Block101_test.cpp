// A part file's properties block (block 101) written through the archive
// must come out byte for byte as the block layout gives it.
#include "ArchiveTesting.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

// The bytes are checked in both directions: what the archive stores is compared with the layout,
// then the same bytes are loaded, so a change to only one side fails too.
TEST(Block101, PropertiesBlockVersion4)
{
    // Nine strings in field order, Class1 to Spec. An empty one still takes its place as FF FEFF
    // 00, and 机, U+673A, becomes the count 01 and the code unit 3A67, low byte first.
    const QStringList texts = {QStringLiteral("机"), QString(), QStringLiteral("K"),
                               QStringLiteral("Desk"), QString(), QStringLiteral("D-1"),
                               QString(), QString(), QString()};
    const QByteArray bytes = stored([&](CArchive& ar) {
        ar << std::uint32_t(4) << std::uint32_t(1) << std::uint32_t(0);
        for (const QString& text : texts)
            ar << text;
        // The sizes are 8-byte doubles, low byte first: 1200.0 is 4092C00000000000 and is stored
        // as 0000000000C09240.
        ar << 1200.0 << 700.0 << 720.0 << 1234.0 << std::uint32_t(0)
           << QStringLiteral("W1200") << 0.0 << std::uint32_t(1);
    });

    EXPECT_EQ(bytes, hexBytes("04000000 01000000 00000000"
                              "FF FEFF 01 3A67"                     // Class1
                              "FF FEFF 00"                          // Class2
                              "FF FEFF 01 4B00"                     // Maker
                              "FF FEFF 04 4400 6500 7300 6B00"      // Name1
                              "FF FEFF 00"                          // Name2
                              "FF FEFF 03 4400 2D00 3100"           // Number1
                              "FF FEFF 00 FF FEFF 00 FF FEFF 00"    // Number2, Color, Spec
                              "0000000000C09240 0000000000E08540 0000000000808640" // sizes
                              "0000000000489340"                    // price
                              "00000000"                            // value after the price
                              "FF FEFF 05 5700 3100 3200 3000 3000" // SizeInfo
                              "0000000000000000"                    // Watt
                              "01000000"));                         // Total

    loaded(bytes, [&](CArchive& ar) {
        std::uint32_t version, reverse, kind, after, total;
        ar >> version >> reverse >> kind;
        // Nothing in the bytes names a field, so the reads must follow the order of the writes;
        // one left out would shift all that come after it.
        for (const QString& expected : texts) {
            QString text;
            ar >> text;
            EXPECT_EQ(text, expected);
        }
        double width, depth, height, price, watt;
        QString sizeInfo;
        ar >> width >> depth >> height >> price >> after >> sizeInfo >> watt >> total;
        // The other numbers are read only to reach the ones behind them; the comparison of bytes
        // above has already covered their values.
        EXPECT_EQ(version, 4u);
        EXPECT_EQ(price, 1234.0);
        EXPECT_EQ(sizeInfo, QStringLiteral("W1200"));
        EXPECT_EQ(total, 1u);
    });
}

} // namespace
