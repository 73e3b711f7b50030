// The engine's texture slots as PNG pictures beside the scene file, and one published
// material per texture slot and per colour material.
#include "converter/job/Converter.h"

#include "converter/job/FileUtilities.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/text/CodePage.h"

#include <QFileInfo>

#include <algorithm>

using namespace platform::engine3d;

namespace {

// Texture slots are walked twice: AddTexturePictures writes one PNG per distinct source, then
// AddMaterials gives the used slots their materials and adds the colour materials. The order is
// fixed, since AddMaterials finds each picture through picturesBySource and passes over a slot
// without one. Its two material maps are what AddGeometry looks in, so they must be filled before
// the object tree is walked.
constexpr int kBlackTransparent = 2;
// Has an effect only together with kBlackTransparent.
constexpr int kBlackTakesColour = 4;

// A colour channel of a model's material (0 to 1) as a byte: one out of range is held to the
// range, one that is not a number is black.
int channelByte(float value)
{
    // std::clamp lets a NaN through, so the fallback 0 is what makes it black. The product is cut,
    // not rounded: 0.5 gives 127.
    return platform::numeric::TruncatedOr(std::clamp(value, 0.0f, 1.0f) * 255.0f, 0);
}

}  // namespace

int Converter::AddTexturePictures(korvath::Scene& scene, const QString& sceneFilePath)
{
    const QFileInfo sceneFile(sceneFilePath);
    const QString folder = sceneFile.absolutePath() + QLatin1Char('/');
    const QString title = sceneFile.completeBaseName();
    textureFileNames.clear();
    const int slotCount = m_engine.EngineTextureSlotCount();
    for (int i = 0; i < slotCount; ++i) {
        if (m_engine.EngineTextureUseCount(i) < 0)
            continue;
        const QString id = QStringLiteral("texture%1").arg(i);
        QString source;
        m_engine.EngineGetTextureSource(i, source);
        // Slots with the same source share the picture of the first one, made with that slot's
        // mapping flags. If slots 2 and 5 share a source, only texture2 is written and both
        // materials point to it.
        if (textureFileNames.count(source))
            continue;
        TextureMapping mapping;
        m_engine.EngineGetTextureMapping(i, mapping);
        // For house.aer, slot 3 becomes house_texture3.png; only the last extension is dropped.
        const QString fileName = title + QLatin1Char('_') + id + QStringLiteral(".png");
        const QString target = folder + fileName;
        const Handle colour = m_engine.EngineGetTextureColorMaterial(i);
        MaterialRecord record;
        std::string name;
        // The material is read last, and only when both flags are set and the slot has a colour,
        // so the record is filled whenever the first branch uses it.
        if ((mapping.flags & kBlackTransparent) && (mapping.flags & kBlackTakesColour) && colour != kNoGroup &&
            m_engine.EngineGetMaterial(colour, record, name) != kNoGroup) {
            SaveImageWithAlpha(source, target, true, channelByte(record.values[2]), channelByte(record.values[1]),
                               channelByte(record.values[0]), 255);
        } else {
            SaveImageWithAlpha(source, target, (mapping.flags & kBlackTransparent) != 0, 0, 0, 0, 0);
        }
        // Holds the slot's id, not a file name, and doubles as the list of sources already
        // handled.
        textureFileNames[source] = id;
        const std::string imageId = (id + QStringLiteral("-image")).toStdString();
        auto* image = scene.AddImage(new korvath::Image(imageId, imageId));
        // The bare name without a folder, so the picture is tied to the scene only by its name.
        image->SetFileName(platform::text::toAnsi(fileName).toStdString());
        picturesBySource[source] = image;
    }
    return 0;
}

int Converter::AddMaterials(korvath::Scene& scene)
{
    const int slotCount = m_engine.EngineTextureSlotCount();
    for (int i = 0; i < slotCount; ++i) {
        if (m_engine.EngineTextureUseCount(i) < 0)
            continue;
        QString source;
        m_engine.EngineGetTextureSource(i, source);
        const auto picture = picturesBySource.find(source);
        if (picture == picturesBySource.end())
            continue;
        const std::string id = QStringLiteral("texture%1material").arg(i).toStdString();
        auto* material = scene.AddMaterial(new korvath::Material(id, id));
        material->SetColorB({1, 1, 1, 1});
        material->SetColorA({1, 1, 1, 1});
        material->SetColorD({0, 0, 0, 1});
        material->SetColorC({0, 0, 0, 1});
        material->SetTexture(picture->second);
        // Keyed by slot, so slots that share a picture still have a material each.
        textureMaterials[i] = material;
    }
    for (Handle index = m_engine.EngineFirstMaterial(); index >= 0; index = m_engine.EngineNextMaterial(index)) {
        MaterialRecord record;
        std::string name;
        // A failed read ends the walk, and materials after it stay out of the map; geometry that
        // uses them gets no material.
        if (m_engine.EngineGetMaterial(index, record, name) < 0)
            break;
        const auto& v = record.values;
        const std::string id = QStringLiteral("color%1material").arg(index).toStdString();
        auto* material = scene.AddMaterial(new korvath::Material(id, id));
        material->SetColorB({v[0], v[1], v[2], 1});
        material->SetColorA({v[3], v[4], v[5], v[12]});
        material->SetColorD({v[6], v[7], v[8], 1});
        material->SetColorC({v[9], v[10], v[11], 1});
        // The stored value is a fraction of 128: 0.25 gives 32.
        material->SetShininess(v[15] * 128);
        colorMaterials[index] = material;
    }
    return 0;
}
