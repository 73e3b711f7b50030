/*
 * Builds the colour samples from fixed tables and turns them into bytes; nothing here touches a
 * disk or keeps state between calls. Default gives one of the numbered colours, and AllSamples
 * puts those ahead of the basic colours, whose materials are made from their rgb. A finished
 * sample then goes to SampleFile for its own file image, or a whole list goes to NameTable for the
 * text table.
 */
#include "document/DefaultColors.h"

#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/text/Encoding.h"
#include "platform/ui/Strings.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <algorithm>

namespace {

constexpr unsigned kDefaultColorName = 38183; // "デフォルト色"
constexpr unsigned kDefaultColorFile = 36706; // "01基本\29ﾃﾞﾌｫﾙﾄ色.cwc"
constexpr int kPreviewSize = 32;

// The rgb of kDefaults is not read: those three get their material by number from
// skColor::DefaultMaterial, so the 0 there does not mean black.
struct Basic
{
    const char16_t* key;
    const char16_t* name;
    const char16_t* file;
    // Red is in the low byte: the entry Red, 0x2020C0, has 0xC0 there and 0x20 for green and blue.
    std::uint32_t rgb;
};

// Defaults 1 to 3 (their materials are the recognised ones), then plain basic colours.
constexpr Basic kDefaults[3] = {
    {u"Dark Gray", u"ダークグレー", u"01基本\\30ダークグレー.cwc", 0},
    {u"White", u"ホワイト", u"01基本\\01ホワイト.cwc", 0},
    {u"Light Gray", u"ライトグレー", u"01基本\\31ライトグレー.cwc", 0},
};
constexpr Basic kBasics[] = {
    {u"Black", u"ブラック", u"01基本\\02ブラック.cwc", 0x000000},
    {u"Red", u"レッド", u"01基本\\03レッド.cwc", 0x2020C0},
    {u"Blue", u"ブルー", u"01基本\\04ブルー.cwc", 0xC04020},
    {u"Green", u"グリーン", u"01基本\\05グリーン.cwc", 0x309030},
    {u"Beige", u"ベージュ", u"01基本\\06ベージュ.cwc", 0xB4D8EC},
    {u"Wood", u"木目ブラウン", u"01基本\\07木目ブラウン.cwc", 0x305A8C},
};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// The picture a palette shows for the colour: a square of its displayed colour.
QByteArray preview(const skMaterialRecord& material)
{
    // The displayed colour is taken from values 3 to 5. Clamping keeps each channel within the 0
    // to 255 that QColor accepts, and the conversion cuts off fractions: 0.5 becomes 127.
    auto channel = [&](int i) { return int(std::clamp(material.values[3 + i], 0.0f, 1.0f) * 255.0f); };
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_RGB888);
    image.fill(QColor(channel(0), channel(1), channel(2)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

DefaultColors::Sample DefaultColors::Default(int n)
{
    // Each number outside 1 to 3 is answered as default 0, negative ones too, which keeps the
    // index n - 1 below within 0 to 2.
    if (n <= 0 || n > 3) {
        // The texts of the resource strings, also where no resources are loaded (the build's generator).
        const auto resource = [](unsigned id, const char16_t* fallback) {
            const QString loaded = platform::ui::LoadString(id);
            return loaded.isEmpty() ? text(fallback) : loaded;
        };
        return {QStringLiteral("Default"), resource(kDefaultColorName, u"デフォルト色"),
                resource(kDefaultColorFile, u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc"), skColor::DefaultMaterial(0)};
    }
    const Basic& b = kDefaults[n - 1];
    return {text(b.key), text(b.name), text(b.file), skColor::DefaultMaterial(n)};
}

std::vector<DefaultColors::Sample> DefaultColors::AllSamples()
{
    std::vector<Sample> samples;
    for (int n = 0; n < 4; ++n)
        samples.push_back(Default(n));
    for (const Basic& b : kBasics) {
        skMaterialRecord material;
        MakeMaterialFromRGB(b.rgb, material);
        samples.push_back({text(b.key), text(b.name), text(b.file), material});
    }
    return samples;
}

QByteArray DefaultColors::SampleFile(const Sample& sample)
{
    platform::engine3d::ColorMaterial material;
    // std::copy checks no bounds, so the record of the engine must have room for at least as many
    // values as skMaterialRecord holds.
    std::copy(std::begin(sample.material.values), std::end(sample.material.values), material.record.values.begin());
    material.record.flags = sample.material.flags;
    const QByteArray name = platform::text::encodeText(sample.name, platform::text::TextEncoding::Ansi);
    material.name = name.toStdString();
    return platform::engine3d::composeColorMaterial(preview(sample.material), material);
}

QByteArray DefaultColors::NameTable(const std::vector<Sample>& samples)
{
    // Nothing is escaped, so a key, name or file containing a tab or a line break would shift the
    // columns of the table.
    QString table;
    for (const Sample& sample : samples)
        table += sample.key + u'\t' + sample.name + u'\t' + sample.file + QStringLiteral("\r\n");
    return platform::text::encodeText(table, platform::text::TextEncoding::Ansi);
}
