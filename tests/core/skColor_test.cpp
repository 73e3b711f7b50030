// Colour-table entries: materials of plain colours, the four defaults, the
// colour name table, and both stored forms with the embedded texture files.

#include "FakeColorTableHost.h"
#include "ModelTestDoubles.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/RecordResources.h"

#include "core/persist/CCompoundStorage.h"
#include "core/ModelServices.h"
#include "core/skColor.h"
#include "platform/ui/Strings.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/text/Encoding.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A colour sample as the colour dialogs write them: a bitmap file first.
QByteArray bitmapFile(std::uint32_t size)
{
    // The size must be at least 6, to hold the "BM" mark and the four size bytes. The size goes in
    // lowest byte first, so 70 is stored as 46 00 00 00 in hexadecimal.
    QByteArray bytes(int(size), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (int i = 0; i < 4; ++i)
        bytes[2 + i] = char((size >> (8 * i)) & 0xFF);
    return bytes;
}

// Builds the record by which one of the defaults 1 to 3 is recognised: three triples, of which the
// middle one is the colour. Values 12, 13 and 15 are the same as MakeMaterialFromRGB gives a plain
// colour.
skMaterialRecord defaultSignature(double color, float first, float third)
{
    skMaterialRecord r;
    for (int i = 0; i < 3; ++i) {
        r.values[i] = first;
        r.values[3 + i] = float(color);
        r.values[6 + i] = third;
    }
    r.values[12] = 1.0f;
    r.values[13] = 1.5f;
    r.values[15] = 0.5f;
    return r;
}

class ColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.strings[38183] = QStringLiteral(u"デフォルト色");
        resources.strings[36706] = QStringLiteral(u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc");
        resources.strings[38175] = QStringLiteral(u"99お気に入り");
        // The model reads the recorded texts and shows its boxes through the application.
        ModelServices::SetApplication(&application);
    }
    // Runs before the fixture's members are destroyed, so the model does not keep a pointer to the
    // application that is about to go.
    void TearDown() override { ModelServices::SetApplication(nullptr); }
    RecordResources resources;
    modeltest::TestApplication application;
    FakeColorTableHost host;
    MessageRecorder boxes;
};

TEST_F(ColorTest, MaterialOfAPlainColour)
{
    skMaterialRecord r;
    MakeMaterialFromRGB(0, r);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(r.values[i], 0.0f) << i; // no division by zero for black

    // The lowest byte is red and the highest blue: 0x8000FF is red 255, green 0, blue 0x80 = 128.
    // The middle triple holds the channels divided by 255, and the checked values of the other two
    // are half of that.
    MakeMaterialFromRGB(0x800000 | 0x0000FF, r); // red 255, blue 128
    EXPECT_FLOAT_EQ(r.values[0], 0.5f);
    EXPECT_FLOAT_EQ(r.values[1], 0.0f);
    EXPECT_FLOAT_EQ(r.values[2], float(128.0 / 255.0 * 0.5));
    EXPECT_FLOAT_EQ(r.values[3], 1.0f);
    EXPECT_FLOAT_EQ(r.values[5], float(128.0 / 255.0));
    EXPECT_FLOAT_EQ(r.values[8], float(128.0 / 255.0 * 0.5));
    EXPECT_EQ(r.values[9], 0.0f);
    EXPECT_EQ(r.values[12], 1.0f);
    EXPECT_EQ(r.values[13], 1.5f);
    EXPECT_EQ(r.values[14], 0.0f);
    EXPECT_EQ(r.values[15], 0.5f);
    EXPECT_EQ(r.flags, 0);

    skColor color;
    color.m_material = r;
    EXPECT_EQ(color.GetRGB(), 0x8000FFu);
    // Channels out of range in a stored record stay within their byte.
    color.m_material.values[3] = 2.0f;
    color.m_material.values[4] = -1.0f;
    // GetRGB reads the middle triple. 2.0 is held at 255 and -1.0 at 0; unlimited, red would be
    // 510 and spill into the green byte.
    EXPECT_EQ(color.GetRGB(), 0x8000FFu);
}

TEST_F(ColorTest, NewEntryIsTheBaseDefaultMaterialWithoutNames)
{
    skColor color;
    EXPECT_EQ(color.m_kind, 0);
    EXPECT_EQ(color.m_materialHandle, -1);
    EXPECT_EQ(color.m_temporary, 0);
    EXPECT_TRUE(color.GetName().isEmpty());
    EXPECT_TRUE(color.IsBaseDefault());
    EXPECT_TRUE(color.MatchesDefault(0));
    EXPECT_EQ(color.GetRGB(), 0xCCCCCCu);

    // A new entry has the material but no names; only this call fetches them from the resource
    // texts.
    color.SetBaseDefault();
    EXPECT_EQ(color.GetName(), QStringLiteral(u"デフォルト色"));
    EXPECT_EQ(color.GetFileName(), QStringLiteral(u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc"));

    // The material is unchanged, so the kind alone decides here: a texture is not the base
    // default.
    color.m_kind = skColor::KindTexture;
    EXPECT_FALSE(color.IsBaseDefault());

    // Clone returns a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<skColor> copy(color.Clone());
    EXPECT_EQ(copy->m_kind, skColor::KindTexture);
    EXPECT_EQ(copy->GetFileName(), color.GetFileName());
    EXPECT_EQ(copy->m_material, color.m_material);
}

TEST_F(ColorTest, DefaultsOneToThreeAreRecognisedByTheirValues)
{
    const skMaterialRecord signatures[3] = {defaultSignature(0.196078, 0.5f, 0.2f),
                                            defaultSignature(1.0, 0.52f, 0.5f),
                                            defaultSignature(0.862745, 0.54f, 0.5f)};
    for (int n = 1; n <= 3; ++n) {
        skColor color;
        color.m_material = signatures[n - 1];
        for (int m = 0; m <= 3; ++m)
            EXPECT_EQ(color.MatchesDefault(m), m == n) << n << " as " << m;
        // Index 4 lies in the middle triple, and a change of 2e-6 is just beyond what is accepted.
        color.m_material.values[4] += 2e-6f; // the colour triple has a tolerance of 1e-6
        EXPECT_FALSE(color.MatchesDefault(n));
        color.m_material = signatures[n - 1];
        // Matching values are not enough; the flags have to agree too.
        color.m_material.flags = 1;
        EXPECT_FALSE(color.MatchesDefault(n));
    }
    EXPECT_FALSE(skColor().MatchesDefault(4));
}

TEST_F(ColorTest, SetToDefaultReadsTheSampleFileOrSaysItIsMissing)
{
    QDir(host.folder("color")).mkpath(QStringLiteral(u"01基本"));
    // The bitmap gives its own size as 70, and 80 more bytes follow. The host is handed this 70
    // along with the path.
    host.writeFile("color", QStringLiteral(u"01基本/default1.cwc"), bitmapFile(70) + QByteArray(80, 'x'));
    host.writeFile("color", QStringLiteral(u"01基本/default2.cwc"), QByteArray("no bitmap here"));
    host.sampleRecord = defaultSignature(0.196078, 0.5f, 0.2f);

    skColor one;
    one.SetToDefault(1);
    EXPECT_EQ(one.GetName(), QStringLiteral(u"既定1"));
    EXPECT_EQ(one.GetFileName(), QStringLiteral(u"01基本\\default1.cwc"));
    EXPECT_EQ(one.m_material, host.sampleRecord);
    ASSERT_EQ(host.sampleLoads.size(), 1u);
    EXPECT_EQ(host.sampleLoads[0].first, host.folder("color") + QStringLiteral(u"/01基本/default1.cwc"));
    EXPECT_EQ(host.sampleLoads[0].second, 70u);

    skColor two;
    two.SetToDefault(2);
    ASSERT_EQ(host.sampleLoads.size(), 2u);
    EXPECT_EQ(host.sampleLoads[1].second, 0u); // not a bitmap file: size 0
    // A sample without the bitmap mark is still passed to the host and is not reported. Only a
    // file that is absent, as for default 3 below, brings up a box.
    EXPECT_TRUE(boxes.boxes.empty());

    skColor three;
    three.SetToDefault(3);
    EXPECT_EQ(three.m_material, skMaterialRecord{});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The box shows the text and, on a new line in brackets, the full path that was looked for.
    EXPECT_EQ(boxes.boxes[0].text,
              platform::ui::LoadString(38460) + QStringLiteral("\n[%1]").arg(host.folder("color") + QStringLiteral(u"/01基本/default3.cwc")));
}

TEST_F(ColorTest, ColourNameTableNamesEntriesByTheirStoredName)
{
    // A line holds the stored name, the name to show and the file name; further columns are
    // ignored, and so are empty lines. Of two lines for the same stored name the first counts. In
    // the last line the double TAB is one separator, which leaves the file name empty.
    const QString text = QStringLiteral(u"  赤 \t明るい赤\t01基本\\red.cwc\textra\n"
                                        u"\n"
                                        u"赤\t別の赤\tother.cwc\n"
                                        u"青\t\t青色\n");
    host.writeFile("program", QStringLiteral("ColorNameTable.dat"),
                   platform::text::byteOrderMark(platform::text::TextEncoding::Utf16LE) +
                       platform::text::encodeText(text, platform::text::TextEncoding::Utf16LE));
    ASSERT_TRUE(skColor::LoadColorNameTable());

    skColor red;
    red.m_name = QStringLiteral(u" 赤　"); // trimmed before the lookup
    // Shows that a hit in the table overwrites the stored file name; for a name that is not found,
    // as with the green entry below, only the trimming takes effect.
    red.m_fileName = QStringLiteral("stale.cwc");
    red.ResolveName();
    EXPECT_EQ(red.GetName(), QStringLiteral(u"明るい赤"));
    EXPECT_EQ(red.GetFileName(), QStringLiteral(u"01基本\\red.cwc"));

    skColor blue; // runs of TABs are one separator
    blue.m_name = QStringLiteral(u"青");
    blue.m_fileName = QStringLiteral("x");
    MakeMaterialFromRGB(0xFF0000, blue.m_material); // no default, so the empty file name stays
    blue.ResolveName();
    EXPECT_EQ(blue.GetName(), QStringLiteral(u"青色"));
    EXPECT_TRUE(blue.GetFileName().isEmpty());

    skColor unknown;
    unknown.m_name = QStringLiteral(u"緑 ");
    unknown.m_fileName = QStringLiteral("green.cwc");
    unknown.ResolveName();
    EXPECT_EQ(unknown.GetName(), QStringLiteral(u"緑"));
    EXPECT_EQ(unknown.GetFileName(), QStringLiteral("green.cwc"));

    // The table is shared by all entries through static functions, so it is released here and does
    // not carry over into other tests.
    skColor::FreeColorNameTable();
    QFile::remove(host.folder("program") + QStringLiteral("/ColorNameTable.dat"));
    EXPECT_FALSE(skColor::LoadColorNameTable());
}

TEST_F(ColorTest, NamelessPlainColourIsRecognisedAsDefaultOrConversionEntry)
{
    skColor base; // the base default material
    // The entry has no name to look up, so its values decide: the base default material brings the
    // base default's file name.
    base.ResolveName();
    EXPECT_EQ(base.GetFileName(), QStringLiteral(u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc"));

    host.sampleRecord = defaultSignature(1.0, 0.52f, 0.5f);
    skColor second;
    second.m_material = host.sampleRecord;
    second.ResolveName();
    EXPECT_EQ(second.GetFileName(), QStringLiteral(u"01基本\\default2.cwc"));

    skMaterialRecord redRecord;
    MakeMaterialFromRGB(0x0000FF, redRecord);
    ConvColorEntry near, far, alsoNear;
    for (ConvColorEntry* e : {&near, &far, &alsoNear})
        std::copy(std::begin(redRecord.values), std::end(redRecord.values), std::begin(e->values));
    near.fileName = QStringLiteral("near.cwc");
    far.fileName = QStringLiteral("far.cwc");
    // Together with the -0.0004 below, this brackets the tolerance: a difference of 0.0004 in a
    // value still matches, 0.001 does not.
    far.values[3] += 0.001f;
    alsoNear.fileName = QStringLiteral("last.cwc");
    alsoNear.values[3] -= 0.0004f;
    // The order matters: near fits exactly and comes first, yet the later alsoNear supplies the
    // file name.
    host.convColors = {near, far, alsoNear};

    skColor red;
    MakeMaterialFromRGB(0x0000FF, red.m_material);
    EXPECT_TRUE(MatchesConvColorEntry(near, red));
    EXPECT_FALSE(MatchesConvColorEntry(far, red));
    red.ResolveName();
    EXPECT_EQ(red.GetFileName(), QStringLiteral("last.cwc")); // the last match wins

    skColor texture;
    // The same red material under the texture kind is not searched among the conversion entries,
    // so its file name stays empty.
    texture.m_kind = skColor::KindTexture;
    texture.m_material = red.m_material;
    texture.ResolveName();
    EXPECT_TRUE(texture.GetFileName().isEmpty());
}

} // namespace
