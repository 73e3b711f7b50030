// The elements' engine: colours through the application's material routine, and the log.
#include "elements/engine/ElementEngine.h"

#include "core/AppColorTable.h"
#include "core/skColorArray.h"
#include "platform/engine3d/IEngine3D.h"

namespace e3d = platform::engine3d;

// The host also receives this engine, so its routine can work through the same object. The
// extents, angle and mapping kind matter only on that path: the fallback applies one flat colour
// and ignores them.
void ElementEngine::ApplyMaterial(double extentX, double extentY, Handle group, int shape, int color, int angleFlag,
                                  int mappingKind, double textureAngle)
{
    if (m_host) {
        m_host->ApplyMaterial(*this, extentX, extentY, group, shape, color, angleFlag, mappingKind, textureAngle);
        return;
    }
    const skColorArray* table = AppColorTable::Table();
    if (!table || color < 0 || color >= table->GetSize())
        return;
    ApplyPlainColor(group, shape, table->GetAt(color)->GetRGB());
}

int ElementEngine::ApplyPlainColor(Handle group, int shape, std::uint32_t rgb)
{
    // operator[] enters a zero handle for a colour not met before, and the test below takes zero
    // as not made yet. Being a reference, `material` writes a new handle straight into the map.
    Handle& material = m_plainMaterials[rgb];
    e3d::MaterialRecord record;
    std::string name;
    // A material the engine has since dropped (its scene was ended) is made again.
    if (material <= 0 || m_engine.EngineGetMaterial(material, record, name) != e3d::kOk) {
        material = m_engine.EngineCreateMaterial();
        if (material <= 0 || m_engine.EngineSetMaterial(material, e3d::MaterialRecord::fromRgb(rgb), {}) != e3d::kOk) {
            // After the erase the reference `material` dangles, so nothing may read it before the
            // return. With the entry gone, the next call for this colour starts afresh.
            m_plainMaterials.erase(rgb);
            return e3d::kNoGroup;
        }
    }
    return m_engine.EngineSetShapeMaterial(group, shape, material);
}

void ElementEngine::WriteLog(const char* line)
{
    // The bytes are read as Latin-1, one character for each byte.
    if (m_host)
        m_host->WriteLog(QString::fromLatin1(line));
}
