// The scene written as a part model file with its stored views and walk paths (ordinal
// 2300), what such a file brings back when it is loaded, and the work folder (2303) where
// textures that came inside models are written for readers of picture files.
#include "platform/engine3d/SceneEngine.h"

#include "platform/engine3d/ModelExport.h"
#include "platform/m3d/M3dContainer.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <limits>

namespace platform::engine3d {

namespace {

// Largest thumbnail kept from the file at the target path.
constexpr int kMaxThumbnailBytes = 64 << 20;

m3d::SceneCamera toFile(const CameraView& v)
{
    return {QByteArray::fromStdString(v.name),
            {v.eye.x, v.eye.y, v.eye.z},
            {v.direction.x, v.direction.y, v.direction.z},
            v.viewAngle,
            v.twist,
            v.distance};
}

CameraView fromFile(const m3d::SceneCamera& c)
{
    CameraView v;
    v.eye = {c.eye.x, c.eye.y, c.eye.z};
    v.direction = {c.direction.x, c.direction.y, c.direction.z};
    v.viewAngle = c.viewAngle;
    v.twist = c.twist;
    v.distance = c.distance;
    v.name = c.name.toStdString();
    return asCameraHolds(CameraView{}, v);
}

// Only letters and digits of a stored format name go into a file name.
QString safeSuffix(const QByteArray& format)
{
    QString suffix;
    for (char c : format.left(8))
        if (std::isalnum(static_cast<unsigned char>(c)))
            suffix += QChar::fromLatin1(c).toLower();
    return suffix.isEmpty() ? QStringLiteral("bin") : suffix;
}

}  // namespace

void SceneEngine::addSceneCameras(const m3d::M3dModel& model)
{
    for (const m3d::SceneCamera& c : model.views) {
        if (int(m_storedViews.size()) >= kMaxStoredViews)
            break;
        m_storedViews.emplace_back(fromFile(c));
    }
    for (const auto& keys : model.walkPaths) {
        if (int(m_paths.size()) >= kMaxPaths || m_nextPath == std::numeric_limits<Handle>::max())
            break;
        WalkPath& p = m_paths[m_nextPath++];
        for (const m3d::WalkPathKey& key : keys) {
            if (int(p.keys.size()) >= kMaxPathKeys)
                break;
            p.keys.emplace_back(PathKey{fromFile(key.camera), key.span});
        }
    }
}

int SceneEngine::EngineSaveScene(const QString& path, const std::string& name, int thumbnailBytes)
{
    m3d::M3dModel model;
    m3d::BlockMap blocks;
    {
        Lock lock(m_mutex);
        onCall("EngineSaveScene", {double(thumbnailBytes)});
        if (path.isEmpty() || thumbnailBytes < 0 || thumbnailBytes > kMaxThumbnailBytes)
            return kBadArgument;
        exportModel(m_scene, kTop, model);
        blocks = sceneFileBlocks();
        for (const auto& view : m_storedViews)
            if (view)
                model.views.push_back(toFile(*view));
        for (const auto& [handle, p] : m_paths) {
            std::vector<m3d::WalkPathKey>& keys = model.walkPaths.emplace_back();
            for (const auto& key : p.keys)
                if (key)
                    keys.push_back({toFile(key->camera), key->span});
        }
    }
    model.name = QByteArray::fromStdString(name);
    QByteArray thumbnail;
    if (thumbnailBytes > 0) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            thumbnail = file.read(thumbnailBytes);
    }
    // A thumbnail that is not a whole BMP picture gives way to a plain one.
    const QByteArray bytes = m3d::writeModelFile(model, thumbnail, blocks);
    return m3d::saveFileSafely(path, bytes) ? kOk : kWriteFailed;
}

int SceneEngine::EngineSetWorkFolder(const QString& folder)
{
    Lock lock(m_mutex);
    onCall("EngineSetWorkFolder", {});
    m_workFolder = folder;
    for (auto& [slot, texture] : m_scene.textures)
        texture.writtenTo.clear();
    return kOk;
}

QString SceneEngine::writeModelTexture(int slot, SceneTexture& texture)
{
    if (!texture.writtenTo.isEmpty() && QFile::exists(texture.writtenTo))
        return texture.writtenTo;
    // Named by slot, not by the model's own texture name, which may hold anything.
    const QString target =
        QDir(m_workFolder).filePath(QStringLiteral("m3dtexture%1.%2").arg(slot).arg(safeSuffix(texture.format)));
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(texture.embedded) != texture.embedded.size())
        return {};
    texture.writtenTo = target;
    return target;
}

}  // namespace platform::engine3d
