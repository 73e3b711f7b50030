/*
 * Checks the texts shown for a part or a material: prices, sizes, names, wrapped lines and
 * specifications, compared with literals or with strings fetched from the resources. The tests
 * share a fixture that installs the resource library, because several expected texts are assembled
 * from strings looked up by id. Most inputs are built in memory, as attribute blocks, archive
 * bytes or values copied into a raw attachment. The last test instead reads a sample material
 * picture from the build output.
 */
#include "propwin/PropTexts.h"

#include "ResFixture.h"

#include "platform/classlib/MemArchive.h"
#include "platform/image/MaterialTrailer.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberFormat.h"

#include <QFile>

#include <cstring>
#include <limits>

// Adds nothing to the fixture; it only gives the suite its own name.
class PropTexts : public WithRes
{
};

TEST_F(PropTexts, FormatPriceGroupsDigitsWithoutTheLocale)
{
    // The unit expected whenever a price is given without one.
    const QString yen = Res(38001);
    struct Case
    {
        QString price, unit, expected;
    };
    // An empty price, or one made only of zeros, gives no text even when a unit is present. Pure
    // digits are grouped by threes. Other text is left ungrouped: 約1000 contains digits and still
    // takes the unit, while オープン has none and stays bare.
    const Case cases[] = {
        {"", "", ""},
        {"0", "", ""},
        {"000", u"円"_qs, ""},
        {"1234567", "", "1,234,567" + yen},
        {"123", u"ドル"_qs, u"123ドル"_qs},
        {"1000", "", "1,000" + yen},
        {u"オープン"_qs, "", u"オープン"_qs},
        {u"約1000"_qs, "", u"約1000"_qs + yen},
        {u"約1000"_qs, u"ドル"_qs, u"約1000ドル"_qs},
    };
    // Passing nullptr only queries the locale. The answer is copied because a later setlocale call
    // may overwrite the returned buffer.
    const QByteArray before = setlocale(LC_ALL, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrice(c.price, c.unit), c.expected) << c.price.toStdString();
    EXPECT_EQ(QByteArray(setlocale(LC_ALL, nullptr)), before);
}

TEST_F(PropTexts, SizeTextsFromTheBoxAndFromMaterialAttributes)
{
    // Sizes round to whole millimetres, 1200.4 to 1200 and 700.5 to 701. A dimension of zero drops
    // out together with its × sign, so no combination leaves a stray separator.
    EXPECT_EQ(BoxSizeText(1200.4, 700.5, 0), u"W1200×D701"_qs);
    EXPECT_EQ(BoxSizeText(0, 0, 0), "");
    EXPECT_EQ(BoxSizeText(800, 600, 720), u"W800×D600×H720"_qs);
    EXPECT_EQ(BoxSizeText(800, 0, 720), u"W800×H720"_qs);
    EXPECT_EQ(BoxSizeText(0, 600, 720), u"D600×H720"_qs);
    EXPECT_EQ(BoxSizeText(0, 0, 720.2), "H720");
    EXPECT_EQ(BoxSizeText(0, 600, 0), "D600");
    EXPECT_EQ(BoxSizeText(800, 0, 0), "W800");

    // The arguments come as width, thickness, height, but the text runs thickness, height, width.
    // Swapping two arguments would still give a plausible text, so every partly empty combination
    // is listed.
    EXPECT_EQ(MaterialSizeText("900", "3", "1800"), u"厚さ3×縦1800×横900"_qs);
    EXPECT_EQ(MaterialSizeText("900", "3", ""), u"厚さ3×横900"_qs);
    EXPECT_EQ(MaterialSizeText("900", "", "1800"), u"縦1800×横900"_qs);
    EXPECT_EQ(MaterialSizeText("", "3", "1800"), u"厚さ3×縦1800"_qs);
    EXPECT_EQ(MaterialSizeText("900", "", ""), u"横900"_qs);
    EXPECT_EQ(MaterialSizeText("", "", ""), "");
}

TEST_F(PropTexts, ComposeTexts)
{
    // Depth is left unset on purpose: the size text must go from W straight to H. The series
    // display also starts empty and is expected to receive the product name.
    PropAttrBlock b;
    b[PropAttrBlock::ModelName] = "M1";
    b[PropAttrBlock::ProductName] = u"机"_qs;
    b[PropAttrBlock::Price] = "45000";
    b[PropAttrBlock::Width] = "1200";
    b[PropAttrBlock::Height] = "720";
    b[PropAttrBlock::Features] = u"天板"_qs;
    b[PropAttrBlock::Remarks] = u"備考"_qs;
    b[PropAttrBlock::Colour] = u"白"_qs;
    b[PropAttrBlock::Material] = u"木"_qs;
    b[PropAttrBlock::Style] = "S";
    ComposeTexts(b, true);
    EXPECT_EQ(b.displayName, u"M1 机"_qs);
    EXPECT_EQ(b[PropAttrBlock::SeriesDisplay], u"机"_qs);
    EXPECT_EQ(b.priceText, "45,000" + Res(38001));
    EXPECT_EQ(b.sizeText, u"W1200×H720"_qs);
    EXPECT_EQ(b.specText, u"天板 備考"_qs + Res(38810) + "S");
    EXPECT_EQ(b.colourMaterial, u"白 木"_qs);

    // The opposite case: here the product name is empty and is filled from the series display.
    // With no dimensions in the block, a size text that was already there must survive.
    PropAttrBlock empty;
    empty[PropAttrBlock::SeriesDisplay] = u"シリーズ"_qs;
    empty.sizeText = "kept";
    ComposeTexts(empty, false);
    EXPECT_EQ(empty.displayName, "");
    EXPECT_EQ(empty[PropAttrBlock::ProductName], u"シリーズ"_qs);
    EXPECT_EQ(empty.sizeText, "kept");
    EXPECT_EQ(empty.specText, "");
}

TEST_F(PropTexts, SplitAttributeTextByCharacterFields)
{
    // The splitter takes bytes in the ANSI code page, where a kanji takes more than one byte, yet
    // its fields are counted in characters.
    const auto split = [](const QString& text) { return SplitAttributeText(platform::text::toAnsi(text)); };
    EXPECT_EQ(split(QString(20, u'あ')), (std::array<QString, 4>{QString(20, u'あ'), "", "", ""}));
    // Padding brings the fields to their full widths: 40 + 8 = 48 characters for the name, 5 + 43
    // = 48 for the number and 5 + 11 = 16 for the price. The remarks take what follows, and the
    // padding is trimmed from each result.
    const QString name = QString(40, u'机') + QString(8, u' ');
    const QString number = QStringLiteral("AB-12") + QString(43, u' ');
    const QString price = QStringLiteral("12000") + QString(11, u' ');
    EXPECT_EQ(split(name + number + price + u"備考あり  "_qs),
              (std::array<QString, 4>{QString(40, u'机'), "AB-12", "12000", u"備考あり"_qs}));
    // Ending inside the number: the price and remarks stay empty.
    EXPECT_EQ(split(name + "X9"), (std::array<QString, 4>{QString(40, u'机'), "X9", "", ""}));
}

TEST_F(PropTexts, WrapTextBreaksAtTheLineWidth)
{
    // Every character 10 pixels wide: 36 fit on a line (368 pixels), the 37th breaks it.
    const auto measure = [](QStringView s) { return int(s.size()) * 10; };
    EXPECT_EQ(WrapText("short", measure), (std::array<QString, 4>{"short", "", "", ""}));
    const QString text = QString(200, u'x');
    const auto lines = WrapText(text, measure);
    EXPECT_EQ(lines[0].size(), 36);
    EXPECT_EQ(lines[1].size(), 36);
    EXPECT_EQ(lines[2].size(), 36);
    // The last line is not broken again: after 3 × 36 = 108 characters it takes the remaining 92,
    // although they measure 920 pixels.
    EXPECT_EQ(lines[3].size(), 200 - 3 * 36);
    EXPECT_EQ(lines[0] + lines[1] + lines[2] + lines[3], text);
}

TEST_F(PropTexts, PropertiesBlockTexts)
{
    // Writes the block in the order the reader expects: version, two integers, nine strings s1 to
    // s9, four doubles, one integer. The numbered strings show which position each field is read
    // from.
    const auto block = [](std::uint32_t version, const QString& size) {
        return StoreToBytes([&](CArchive& ar) {
            ar << version << std::uint32_t(0) << std::uint32_t(0);
            for (int i = 0; i < 9; ++i)
                ar << QStringLiteral("s%1").arg(i + 1);
            ar << 1.0 << 2.0 << 3.0 << 45000.0 << std::uint32_t(0);
            // The size text exists only from version 2 on, so the "ignored" passed with version 1
            // is never written.
            if (version > 1)
                ar << size;
        });
    };
    PropertiesTexts t;
    ASSERT_TRUE(ReadPropertiesTexts(block(2, u"W1×D2"_qs), t));
    EXPECT_EQ(t.maker, "s3");
    EXPECT_EQ(t.productName, "s4");
    EXPECT_EQ(t.number, "s6");
    EXPECT_EQ(t.colour, "s8");
    EXPECT_EQ(t.remarks, "s9");
    EXPECT_EQ(t.price, "45000");
    EXPECT_EQ(t.sizeText, u"W1×D2"_qs);
    // The same object is read into again, so the size left by the version 2 block has to be
    // cleared.
    ASSERT_TRUE(ReadPropertiesTexts(block(1, "ignored"), t));
    EXPECT_EQ(t.sizeText, "");
    // Twenty bytes hold the three leading integers and only the start of the strings, so the read
    // must report failure.
    EXPECT_FALSE(ReadPropertiesTexts(block(2, "x").left(20), t));
}

TEST_F(PropTexts, MaterialSpecText)
{
    platform::image::MaterialAttributes r;
    r.features = u"特徴"_qs;
    r.remarks = u"備考"_qs;
    r.style = "S";
    const std::int32_t mode = 1;
    const double a = 300.9, b = 600.2;
    // The attachment is raw bytes with a 32-bit mode at offset 20 and doubles at 24 and 32. Using
    // memcpy avoids any alignment demand on the buffer.
    std::memcpy(r.attach.data() + 20, &mode, 4);
    std::memcpy(r.attach.data() + 24, &a, 8);
    std::memcpy(r.attach.data() + 32, &b, 8);
    // The two sizes are cut, not rounded: 300.9 shows as 300.
    EXPECT_EQ(MaterialSpecText(r, true, false), u"特徴 備考"_qs + platform::text::format(Res(38714), 300, 600));
    EXPECT_EQ(MaterialSpecText(r, false, true), u"特徴 備考"_qs + Res(38810) + "S");
    // Changes only the lowest byte of the little-endian mode, turning 1 into 2 and selecting the
    // other text.
    r.attach[20] = 2;
    EXPECT_EQ(MaterialSpecText(r, true, false), u"特徴 備考"_qs + platform::text::format(Res(38715), 300, 600));

    // Values that are no number or do not fit read as the 3D side draws them: a metre's tile,
    // or one repeat.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Mode 1 falls back to 1000 and mode 0 to 1. The 0.01 counts as unusable too, since cutting it
    // would leave a tile of 0, whereas 2.7 is usable and becomes 2.
    const struct {
        std::int32_t mode;
        double a, b;
        unsigned text;
        int shownA, shownB;
    } odd[] = {
        {1, nan, 1e300, 38714, 1000, 1000},
        {1, -inf, 0.01, 38714, 1000, 1000},
        {0, inf, -1e300, 38715, 1, 1},
        {0, 2.7, nan, 38715, 2, 1},
    };
    // Emptied so that the expected text is the size part alone.
    r.features.clear();
    r.remarks.clear();
    for (const auto& c : odd) {
        std::memcpy(r.attach.data() + 20, &c.mode, 4);
        std::memcpy(r.attach.data() + 24, &c.a, 8);
        std::memcpy(r.attach.data() + 32, &c.b, 8);
        EXPECT_EQ(MaterialSpecText(r, true, false), platform::text::format(Res(c.text), c.shownA, c.shownB))
            << c.a << " x " << c.b;
    }
}

TEST_F(PropTexts, TheShippedOakNamesItsTileSize)
{
    QFile file(QStringLiteral(TESSARO_BIN_DIR) + QStringLiteral(u"/data/texture/01木目/オーク.mtb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the sample material pictures are not written";
    platform::image::MaterialAttributes r;
    bool hasTrailer = false;
    ASSERT_EQ(platform::image::ReadMaterialAttributes(file.readAll(), r, false, hasTrailer),
              platform::image::TrailerError::None);
    ASSERT_TRUE(hasTrailer);
    // Spelled out rather than fetched by id, so this also pins the wording of the resource string.
    EXPECT_EQ(MaterialSpecText(r, hasTrailer, false), u"(サイズ:900×900mm)"_qs);
}
