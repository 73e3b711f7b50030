#pragma once
// Small helpers of the wizard's tests: files written into a private folder, faces of a part.

#include "platform/engine3d/IEngine3D.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace carvelletest {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A quad face `width` wide and `height` high in a shape of its own under `object`, wearing a grey
// material named `material`.
inline void addFace(platform::engine3d::IEngine3D &engine, platform::engine3d::Handle object, float width,
                    float height, const std::string &material)
{
    namespace e3d = platform::engine3d;
    const int shape = engine.EngineCreateShape(object, e3d::IEngine3D::FreeMesh);
    const e3d::Vec3f corners[] = {{0, 0, 0}, {width, 0, 0}, {width, 0, height}, {0, 0, height}};
    engine.EngineBeginMesh(object, shape);
    engine.EngineSetMeshVertices(object, shape, corners);
    const std::uint16_t face[] = {0, 1, 2, 3};
    engine.EngineAddMeshFace(object, shape, face);
    engine.EngineEndMesh(object, shape);
    const e3d::Handle worn = engine.EngineCreateMaterial();
    engine.EngineSetMaterial(worn, e3d::MaterialRecord::fromRgb(0x808080), material);
    engine.EngineSetShapeMaterial(object, shape, worn);
}

} // namespace carvelletest
