// The application's material routine: plain colours, a texture scaled to the
// entry's size in metres, and the first entry's colour for a missing picture.
#include "elements/engine/ApplicationMaterial.h"

#include "core/FakeColorTableHost.h"
#include "core/skColor.h"

#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

skColor* Entry(std::int32_t kind, std::uint32_t rgb, const QString& file = {})
{
    auto* color = new skColor;
    color->m_kind = kind;
    MakeMaterialFromRGB(rgb, color->m_material);
    color->m_fileName = file;
    return color;
}

TEST(ApplicationMaterial, PlainColoursTexturesAndTheFallback)
{
    FakeColorTableHost colors;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(colors.folder("texture") + QStringLiteral("/wood.bmp"), "BMP"));
    colors.table.m_colors.Add(Entry(skColor::KindColor, 0x0000FF));
    colors.table.m_colors.Add(Entry(skColor::KindTexture, 0x00FF00, QStringLiteral("wood.bmp")));
    colors.table.m_colors.Add(Entry(skColor::KindTexture, 0xFF0000, QStringLiteral("missing.bmp")));

    platform::engine3d::RecordingEngine engine;
    ApplicationMaterial host;
    ElementEngine elements(engine, &host);
    elements.ApplyMaterial(900, 1800, 5, 0, 1);
    const auto mappings = engine.callsOf("EngineSetTextureMapping");
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_FLOAT_EQ(float(mappings[0].args[1]), 0.9f);
    EXPECT_FLOAT_EQ(float(mappings[0].args[2]), 1.8f);
    EXPECT_EQ(engine.callsOf("EngineSetObjectTexture").size(), 1u);

    engine.clearCalls();
    elements.ApplyMaterial(900, 1800, 5, 0, 0);
    elements.ApplyMaterial(900, 1800, 5, 0, 2);
    const auto materials = engine.callsOf("EngineSetShapeMaterial");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].args[2], materials[1].args[2]) << "a missing picture takes the first entry's colour";
    EXPECT_TRUE(engine.callsOf("EngineCreateTexture").empty());

    engine.clearCalls();
    elements.ApplyMaterial(900, 1800, 5, 0, 3);
    EXPECT_TRUE(engine.calls().empty()) << "an index outside the table does nothing";
}

} // namespace
