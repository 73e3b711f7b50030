// The colour samples a new layout starts from: each sample file holds the
// material that the colour table recognises as its default, and the name table
// maps older names to the samples.
#include "document/DefaultColors.h"

#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/text/Encoding.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace {

TEST(DefaultColors, SampleFilesHoldTheRecognisedDefaultMaterials)
{
    const std::vector<DefaultColors::Sample> samples = DefaultColors::AllSamples();
    ASSERT_GE(samples.size(), 4u);
    EXPECT_EQ(samples[0].file, QStringLiteral("01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc"));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        platform::engine3d::ColorMaterial read;
        ASSERT_TRUE(platform::engine3d::readColorMaterial(DefaultColors::SampleFile(samples[i]), read)) << i;
        skColor color;
        std::copy(read.record.values.begin(), read.record.values.end(), color.m_material.values);
        color.m_material.flags = read.record.flags;
        EXPECT_EQ(platform::text::decodeText(QByteArray::fromStdString(read.name), platform::text::TextEncoding::Ansi),
                  samples[i].name);
        // Defaults 0 to 3 are recognised by their index only; the basic colours by none.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(color.MatchesDefault(n), int(i) == n) << "sample " << i << " default " << n;
    }
}

TEST(DefaultColors, NameTableHasOneLinePerSampleInTheAnsiCodePage)
{
    const std::vector<DefaultColors::Sample> samples = DefaultColors::AllSamples();
    const QString table =
        platform::text::decodeText(DefaultColors::NameTable(samples), platform::text::TextEncoding::Ansi);
    const QStringList lines = table.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(samples.size()));
    EXPECT_EQ(lines[2], QStringLiteral("White\tホワイト\t01基本\\01ホワイト.cwc"));
}

} // namespace
