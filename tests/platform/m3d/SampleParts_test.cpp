// The sample parts: every model is written and read back whole, fits its expected size, and
// gets a thumbnail that shows it; models are named after their series, not their product.

#include "tools/sampleparts/SampleFittings.h"
#include "tools/sampleparts/SampleParts.h"
#include "tools/sampleparts/ThumbnailRenderer.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::m3d;

TEST(SampleParts, EveryPartRoundTripsWithAThumbnail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto parts = sampleParts();
    ASSERT_GE(parts.size(), 30u);
    for (const SamplePart& part : parts) {
        SCOPED_TRACE(part.fileName.toStdString());
        const QImage picture = renderThumbnail(part.model, {96, 96});
        // The part fills a good share of the picture; the corners stay background.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, 96 * 96 / 6);
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
        const QByteArray bmp = thumbnailBmp(picture);
        const QByteArray bytes = writeModelFile(part.model, bmp);
        const QString path = dir.filePath(part.fileName);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        CCWSDKApi api;
        int w = 0, h = 0, size = 0;
        ASSERT_EQ(api.Mmi_GetBmpSize(path, &w, &h, nullptr, &size), 0);
        EXPECT_EQ(w, 96);
        EXPECT_EQ(size, bmp.size());
        QByteArray name;
        const int index = api.Mmi_LoadFile(-1, path, &name, size, nullptr);
        ASSERT_GE(index, 0);
        EXPECT_EQ(name, part.model.name);
        ASSERT_NE(api.partsModel(index), nullptr);
        EXPECT_EQ(*api.partsModel(index), part.model);
        PointF_t lo, hi;
        ASSERT_EQ(api.Mmi_GetPartsDefBoundary(index, &lo, &hi, nullptr, nullptr), 0);
        EXPECT_GT(hi.x - lo.x, 200); // width
        EXPECT_GT(hi.y - lo.y, 300); // height: the definition boundary has the depth on z
    }
}

TEST(SampleParts, AttributeFieldsArePaddedByCharacters)
{
    const QByteArray text = attributeText(QStringLiteral("回転椅子"), "KC-100", "28,000", QStringLiteral("肘なし"));
    const QString back = platform::text::fromAnsi(text);
    EXPECT_EQ(back.left(48).trimmed(), QStringLiteral("回転椅子"));
    EXPECT_EQ(back.mid(48, 48).trimmed(), "KC-100");
    EXPECT_EQ(back.mid(96, 16).trimmed(), "28,000");
    EXPECT_EQ(back.mid(112), QStringLiteral("肘なし"));
    EXPECT_EQ(text.size(), 4 * 2 + 44 + 48 + 16 + 3 * 2); // double-byte characters count once
}

// The part property window shows the model's name before the product name: a model named after
// its product would show every name twice.
TEST(SampleParts, EveryModelIsNamedAfterItsSeriesNotItsProduct)
{
    std::vector<M3dModel> models;
    for (const SamplePart& part : sampleParts())
        models.push_back(part.model);
    for (const SampleFitting& fitting : sampleFittings())
        models.push_back(fitting.model);
    ASSERT_GE(models.size(), 35u);
    for (const M3dModel& model : models) {
        const QString attribute = platform::text::fromAnsi(model.attribute);
        const QString product = attribute.left(48).trimmed();
        const QString series = platform::text::fromAnsi(model.name);
        SCOPED_TRACE(product.toStdString());
        EXPECT_EQ(series, seriesName(attribute.mid(48, 48).trimmed()));
        EXPECT_TRUE(series.endsWith(QStringLiteral("シリーズ"))) << series.toStdString();
        EXPECT_FALSE(product.contains(series) || series.contains(product)) << series.toStdString();
    }
    EXPECT_EQ(seriesName(QStringLiteral("KD-1070")), QStringLiteral("KDシリーズ"));
    EXPECT_EQ(seriesName(QStringLiteral("1070")), QString());
}
