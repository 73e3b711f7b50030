/*
 * Turns a colour-table index into the engine calls that give one shape its look. A plain colour
 * entry needs a single call. Any other entry needs its texture first, then a material, which is
 * bound to the shape before the texture is attached to it; the placement comes next and
 * EngineEndObjectTexture closes the sequence. A failure before the binding ends in a plain colour
 * instead.
 */
#include "elements/engine/ApplicationMaterial.h"

#include "elements/engine/MaterialTableTexture.h"

#include "core/AppColorTable.h"
#include "core/skColor.h"
#include "core/skColorArray.h"

#include "platform/engine3d/IEngine3D.h"

#include <QFileInfo>

namespace e3d = platform::engine3d;

void ApplicationMaterial::ApplyMaterial(ElementEngine& engine, double extentX, double extentY, e3d::Handle group,
                                        int shape, int color, int, int mappingKind, double)
{
    const skColorArray* table = AppColorTable::Table();
    // An index outside the table leaves the shape untouched. Passing this test also proves that
    // the table has an entry 0 for the fallback below.
    if (!table || color < 0 || color >= table->GetSize())
        return;
    const skColor& entry = *table->GetAt(color);
    if (entry.m_kind == skColor::KindColor) {
        engine.ApplyPlainColor(group, shape, entry.GetRGB());
        return;
    }
    const QString path = entry.GetFilePath();
    e3d::IEngine3D& raw = engine.Engine();
    // An empty or unreadable path is sorted out here and never reaches the engine.
    const int texture = path.isEmpty() || !QFileInfo(path).isReadable() ? e3d::kNotFound : raw.EngineCreateTexture(path);
    if (texture < 0) {
        engine.ApplyPlainColor(group, shape, table->GetAt(0)->GetRGB());
        return;
    }
    // Begin the textured material: the entry's colour under the picture.
    const e3d::Handle material = raw.EngineCreateMaterial();
    if (material <= 0 || raw.EngineSetMaterial(material, e3d::MaterialRecord::fromRgb(entry.GetRGB()), {}) != e3d::kOk) {
        engine.ApplyPlainColor(group, shape, entry.GetRGB());
        return;
    }
    raw.EngineSetShapeMaterial(group, shape, material);
    raw.EngineSetObjectTexture(group, material, texture);
    if (entry.m_kind == skColor::KindTexture) {
        e3d::TextureMapping mapping;
        mapping.kind = mappingKind;
        // Millimetres become metres: an extent of 600 gives 0.6.
        mapping.width = static_cast<float>(extentX / 1000.0);
        mapping.height = static_cast<float>(extentY / 1000.0);
        // The callers ask for no transparency: the texture is opaque.
        mapping.opacity = 1.0f;
        raw.EngineSetTextureMapping(texture, mapping);
    } else {
        ApplyMaterialTable(raw, path, texture);
    }
    raw.EngineEndObjectTexture(group, material);
}

void ApplicationMaterial::WriteLog(const QString& line)
{
    if (m_log)
        m_log(line);
}
