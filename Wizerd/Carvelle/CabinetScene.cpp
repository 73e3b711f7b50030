/*
 * Sets up and drives the scene of the engine that WizardEngine() returns, so the view, light,
 * camera and colour functions all act on the same state. InitSceneView empties that scene and
 * binds it to a window or an off-screen picture, LoadPartModel adds pieces below kTop, and
 * CloseSceneView ends the work. CabinetScene carries what one view needs between calls: the work
 * folder, the model centre and the state of a drag. A colour becomes a material first, which the
 * tree walk puts on the matching face groups under their old names; a texture is laid on
 * afterwards. Replaced materials and textures are deleted when their last user goes, so their
 * handles must not be kept across a recolouring.
 */
#include "Wizerd/Carvelle/CabinetScene.h"

#include "Wizerd/Carvelle/FolderTools.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/material/MaterialTexture.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;

constexpr float kFitMargin = 0.8f;
// The factors are 1/√2 and √2: two steps closer halve the orthographic size, and a step closer
// followed by one farther restores it, unless kMinOrthoSize intervened.
constexpr float kZoomCloserOrtho = 0.707106785f;
constexpr float kZoomFartherOrtho = 1.4142135f;
// Shares of the distance from eye to model centre. A quarter in and a third out cancel: 1000
// becomes 750, and 750 * 1.3333 is about 1000 again.
constexpr float kZoomCloserStep = 0.25f;
constexpr float kZoomFartherStep = 0.3333f;
// The item of a colour picture's material table that says how it reflects.
const QString kReflectionItem = QStringLiteral(u"反射方法");

// For light names, which go to the engine in the ANSI code page. Object and material names need
// modelName instead, or names outside ASCII would not compare equal.
std::string narrow(const QString &text) { return platform::text::toAnsi(text).toStdString(); }
// Object and material names as the part model files carry them, and the engine hands them back (UTF-8).
std::string modelName(const QString &text) { return text.toUtf8().toStdString(); }

// Clears the grid bit alone and keeps the other drawing options: flags 7 become 5.
void clearGridFlag()
{
    e3d::IEngine3D &engine = WizardEngine();
    engine.EngineSetDrawFlags(engine.EngineGetDrawFlags() & ~kGridFlag);
}

// The light values of the wizard: the main light, or a sub light turned to `heading`.
e3d::LightRecord wizardLight(bool main, float heading)
{
    e3d::LightRecord light;
    auto &v = light.values;
    const float elevation = main ? 90.0f : 45.0f;
    const float azimuth = main ? 0.0f : heading;
    std::fill(v.begin(), v.begin() + 6, main ? 0.3f : 0.2f);
    // The light shines from its elevation and azimuth, as the program's lights do: the main
    // light straight down, the sub lights down onto the piece's four sides.
    const double e = qDegreesToRadians(double(elevation));
    const double a = qDegreesToRadians(double(azimuth));
    // A unit vector pointing from the light towards the piece, hence the minus signs. The main
    // light at elevation 90 gives about (0, 0, -1); a sub light at elevation 45 and azimuth 90
    // gives about (0, -0.707, -0.707).
    v[6] = float(-std::cos(a) * std::cos(e));
    v[7] = float(-std::sin(a) * std::cos(e));
    v[8] = float(-std::sin(e));
    v[9] = 0.5f;
    v[10] = 0.3f;
    v[11] = main ? 0.9f : 0.7f;
    v[12] = main ? 0.5f : 0.2f;
    // The angles are stored beside the direction computed from them, so a change to one needs the
    // same change in the other.
    v[13] = elevation;
    v[14] = azimuth;
    v[15] = 5.0f;
    v[16] = 30.0f;
    v[17] = 0.1f;
    v[18] = 0.0f;
    v[19] = 0.0f;
    light.kind = e3d::LightRecord::Parallel;
    return light;
}

// Whether face group `mesh` of the shape wears one of the named materials (every
// group takes part when no names are given).
bool takesPart(int shape, int mesh, const QStringList &names)
{
    if (names.isEmpty())
        return true;
    // Once names are given, a group whose own name cannot be read is left out. The comparison is
    // exact, including case.
    std::string name;
    if (WizardEngine().EngineGetMeshName(shape, mesh, name) != e3d::kOk)
        return false;
    return std::any_of(names.begin(), names.end(), [&](const QString &n) { return modelName(n) == name; });
}

// Deletes the texture when nothing wears it any more.
void releaseTexture(int texture)
{
    // Call this after the texture has been taken off its wearer; before that the count is still
    // above zero and the texture stays. A negative handle, meaning no texture, is ignored, so
    // callers can pass on what the engine returned.
    e3d::IEngine3D &engine = WizardEngine();
    if (texture >= 0 && engine.EngineTextureWearers(texture) == 0)
        engine.EngineDeleteTexture(texture);
}

// Visits the object's own shape, if it has one, then goes down into each child. An object without
// a shape is still descended into. The child count is read before the loop, so `apply` must not
// add or remove objects.
template <typename Apply>
void applyToTree(int object, const Apply &apply)
{
    e3d::IEngine3D &engine = WizardEngine();
    const int shape = engine.EngineGetObjectShape(object);
    if (shape >= 0)
        apply(shape);
    const int children = engine.EngineGetChildCount(object);
    for (int i = 0; i < children; ++i)
        applyToTree(engine.EngineGetChild(object, i), apply);
}

// The engine names a face group after the material it wears, and a colour category
// finds its groups by those names: so every group gets a copy of the new material
// under its old name, one copy per name.
class NamedMaterials
{
public:
    explicit NamedMaterials(int material) : m_material(material)
    {
        // Record and name are read once, and the later copies are made from these members, not
        // from the engine's material.
        WizardEngine().EngineGetMaterial(material, m_record, m_name);
    }
    int forName(const std::string &name)
    {
        // A group already named like the given material can wear it directly. With groups "door",
        // "side", "door" and a material of another name, two copies are made and the third group
        // reuses the first.
        if (name == m_name)
            return m_material;
        const auto it = m_copies.find(name);
        if (it != m_copies.end())
            return it->second;
        e3d::IEngine3D &engine = WizardEngine();
        const int copy = engine.EngineCreateMaterial();
        // Without a copy the group still gets the colour, but it is then named after the given
        // material.
        if (copy < 0)
            return m_material;
        engine.EngineSetMaterial(copy, m_record, name);
        m_copies.emplace(name, copy);
        return copy;
    }
    // The material as given goes when only its copies are worn.
    void releaseUnworn()
    {
        // Call this after the last group has been assigned: before the first assignment the use
        // count is zero as well, and the material would go too early.
        if (!m_copies.empty() && WizardEngine().EngineMaterialUseCount(m_material) == 0)
            WizardEngine().EngineDeleteMaterial(m_material);
    }

private:
    int m_material;
    e3d::MaterialRecord m_record;
    std::string m_name;
    std::map<std::string, int> m_copies;
};

// Recolours the matching groups of one shape and strips the textures they and their primitives
// wear. ApplyColorTexture relies on this: it must lay its new texture after this has run.
void applyMaterial(int shape, const QStringList &shapeNames, NamedMaterials &named)
{
    e3d::IEngine3D &engine = WizardEngine();
    const int groups = engine.EngineGetMeshCount(shape);
    for (int i = 0; i < groups; ++i) {
        if (!takesPart(shape, i, shapeNames))
            continue;
        const int texture = engine.EngineGetMeshTexture(shape, i);
        if (texture >= 0) {
            engine.EngineRemoveMeshTexture(shape, i);
            releaseTexture(texture);
        }
        // The name has to be read before the material is swapped, because the group takes its name
        // from what it wears. The copy bears the same name, so the next recolouring finds the
        // group again.
        std::string name;
        engine.EngineGetMeshName(shape, i, name);
        const int material = named.forName(name);
        const int old = engine.EngineGetMeshMaterial(shape, i);
        engine.EngineMaterialUseCount(old);
        engine.EngineSetMeshMaterial(shape, i, material);
        // Checked after the swap, so this group no longer counts as a user. A material shared by
        // several groups survives until the last of them is changed; handle 0 is never deleted,
        // nor is the material just put on.
        if (old > 0 && old != material && engine.EngineMaterialUseCount(old) == 0)
            engine.EngineDeleteMaterial(old);
        // Single primitives can wear textures of their own besides the group's; these go too.
        const int primitives = engine.EngineGetPrimitiveCount(shape, i);
        for (int j = 0; j < primitives; ++j) {
            const int own = engine.EngineGetPrimitiveTexture(shape, i, j);
            if (own >= 0) {
                engine.EngineRemovePrimitiveTexture(shape, i, j);
                releaseTexture(own);
            }
        }
    }
}

e3d::Vec3f midpoint(const e3d::Vec3f &a, const e3d::Vec3f &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

} // namespace

void InitSceneView(CabinetScene &scene, QWindow *window, int width, int height, bool outline)
{
    // A private folder of this user (mode 0700), never a shared fixed name.
    if (scene.searchFolder.isEmpty()) {
        // Auto-removal is off because this local object would otherwise delete the folder at the
        // end of the block. CloseSceneView removes it instead.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/carvelle-view-XXXXXX"));
        folder.setAutoRemove(false);
        scene.searchFolder = folder.path();
    } else {
        // CloseSceneView deletes the folder but leaves its path set, so a view opened again also
        // comes through here and gets the same path back. The access rights are set anew because
        // mkpath makes the folder with default ones.
        DeleteFolderTree(scene.searchFolder);
        if (QDir().mkpath(scene.searchFolder))
            QFile::setPermissions(scene.searchFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    e3d::IEngine3D &engine = WizardEngine();
    engine.EngineSetWorkFolder(scene.searchFolder);
    // Each page's view starts from an empty scene: the other page's pieces are not kept.
    engine.EngineReleaseScene();
    engine.EngineStart();
    engine.EngineSetDepthCue(0);
    engine.EngineSetSmoothShading(0);
    if (window)
        engine.EngineBindWindow(window);
    else
        engine.EngineBindOffscreen(width, height);
    engine.EngineSetCurrentGroup(e3d::kTop);
    engine.EngineResetPaths();
    engine.EngineSetViewport(width, height);
    engine.EngineSetBackgroundColor(kPreviewBackground);
    scene.viewHeight = float(height);
    clearGridFlag();
    engine.EngineSetOutlineEdges(outline);
    engine.EngineRender();
}

// A failed load returns before the centre, the lights or the view are touched. `fit` also decides
// whether a picture is drawn here; without it the caller has to render.
int LoadPartModel(const QString &path, CabinetScene &scene, bool fit, bool outline)
{
    e3d::IEngine3D &engine = WizardEngine();
    e3d::EngineFileInfo info;
    engine.EngineGetFileInfo(path, info);
    std::string name;
    const int handle = engine.EngineLoadModelFile(e3d::kTop, path, &name);
    if (handle < 0)
        return handle;
    // The bounds are those of kTop, so the centre is that of the pieces loaded so far together,
    // not of this one alone. zoomStep moves a perspective eye along the line to it.
    e3d::Vec3f low;
    e3d::Vec3f high;
    engine.EngineGetBounds(e3d::kTop, 2, low);
    engine.EngineGetBounds(e3d::kTop, 3, high);
    scene.modelCentre = midpoint(low, high);
    SyncFirstLight();
    if (fit) {
        engine.EngineFitView(0, 0.0f, kFitMargin);
        engine.EngineRender();
    }
    clearGridFlag();
    engine.EngineSetOutlineEdges(outline);
    return handle;
}

// Makes the first light the one that shines. It is switched on, and if the engine still reports it
// off, the next lit light hands over its values and name and is switched off. When no light is
// lit, `lit` ends negative and nothing is copied.
void SyncFirstLight()
{
    e3d::IEngine3D &engine = WizardEngine();
    const int first = engine.EngineFirstLight();
    if (first >= 0)
        engine.EngineSwitchLight(first, true);
    int lit = first;
    e3d::LightRecord record;
    std::string name;
    while (lit >= 0 && engine.EngineIsLightOn(lit) == 0)
        lit = engine.EngineNextLight(lit);
    if (lit >= 0)
        engine.EngineGetLight(lit, record, name);
    engine.EngineSetCurrentLight(-1);
    if (lit >= 0 && lit != first) {
        engine.EngineSwitchLight(first, true);
        engine.EngineSetLight(first, record, name);
        engine.EngineSwitchLight(lit, false);
    }
}

// Leaves one main light and up to four sub lights, whatever the scene held before. The deletion
// loop asks again and again for the light after the first, so it has to stop at a refused deletion
// or it would be handed the same light forever.
void SetupWizardLights()
{
    e3d::IEngine3D &engine = WizardEngine();
    const int first = engine.EngineFirstLight();
    engine.EngineSetCurrentLight(first);
    // Every light but the first goes.
    for (int next = engine.EngineNextLight(first); first >= 0 && next >= 0; next = engine.EngineNextLight(first))
        if (engine.EngineDeleteLight(next) != e3d::kOk)
            break;

    e3d::LightRecord record;
    std::string name;
    // Read for the name, which the first light keeps; the values are replaced by the main light's.
    engine.EngineGetLight(first, record, name);
    engine.EngineSetLight(first, wizardLight(true, 0.0f), name);
    engine.EngineSetLightOption(first, 0);
    if (first >= 0)
        engine.EngineSwitchLight(first, true);

    // One sub light for each side, a quarter turn apart. By the formula in wizardLight they shine
    // towards -y, +y, -x and +x in this order.
    const float headings[] = {90.0f, -90.0f, 0.0f, 180.0f};
    for (int i = 0; i < 4; ++i) {
        const int light = engine.EngineCreateLight();
        // A light the engine refuses is left out and the others are still made.
        if (light == -1)
            continue;
        engine.EngineSetLight(light, wizardLight(false, headings[i]),
                              narrow(i == 0 ? QStringLiteral(u"副光源1") : QStringLiteral(u"副光源2")));
        engine.EngineSetLightOption(light, 0);
        engine.EngineSwitchLight(light, true);
    }
    engine.EngineSetCurrentLight(-1);
    engine.EngineSetLightBoost(0.0f, 0.0f);
    engine.EngineUpdateLights();
    engine.EngineLightCount();
    engine.EngineSetLighting(1);
}

// Reads the current orbit first so that only the two angles change and its other values stay. The
// fit follows the turn, since the piece's extent on the screen depends on the direction.
void SetTopView()
{
    e3d::IEngine3D &engine = WizardEngine();
    e3d::OrbitView orbit;
    engine.EngineGetOrbit(orbit);
    // Looking straight down: the eye above the piece. (Below it, the view showed the piece's
    // underside, which no light of the wizard's reaches.)
    orbit.azimuth = 0.0f;
    orbit.elevation = 90.0f;
    engine.EngineSetOrbit(orbit);
    engine.EngineFitView(0, 0.0f, kFitMargin);
    engine.EngineRender();
}

// Looks along the y axis from 1000 units on its negative side. The projection becomes parallel, so
// later zooming scales the view size instead of moving the eye.
void SetFrontOrthoView()
{
    e3d::IEngine3D &engine = WizardEngine();
    engine.EngineSetProjection(true);
    e3d::CameraView view;
    view.eye = {0.0f, -1000.0f, 0.0f};
    view.direction = {0.005f, 1.005f, 0.005f};
    view.viewAngle = 60.0f;
    view.twist = 0.0f;
    view.distance = 1000.0f;
    view.name = "ORTHOGRAPHIC";
    engine.EngineSetCamera(view);
    engine.EngineFitView(1, 0.0f, 2.6f);
    engine.EngineRender();
}

namespace {

void zoomStep(CabinetScene &scene, bool closer)
{
    e3d::IEngine3D &engine = WizardEngine();
    if (engine.EngineIsParallel()) {
        // The size is read from the engine at each step because fitting the view may have changed
        // it since the last one.
        engine.EngineGetParallelSize(scene.orthoSize[0], scene.orthoSize[1]);
        const float factor = closer ? kZoomCloserOrtho : kZoomFartherOrtho;
        // Each side is clamped by itself: a view of 12 by 30 zoomed closer becomes 10 by about
        // 21.2, not 8.5 by 21.2. The limit keeps repeated zooming from shrinking the view towards
        // nothing.
        scene.orthoSize[0] = std::max(scene.orthoSize[0] * factor, kMinOrthoSize);
        scene.orthoSize[1] = std::max(scene.orthoSize[1] * factor, kMinOrthoSize);
        engine.EngineSetParallelSize(scene.orthoSize[0], scene.orthoSize[1]);
    } else {
        e3d::CameraView view;
        engine.EngineGetCamera(view);
        // Only the eye moves, along the line through the model centre. With the centre at y = 0 an
        // eye at -1000 goes to -750, and a step farther brings it back to about -1000. As a step
        // covers a quarter of the way, the eye never reaches the centre.
        const e3d::Vec3f &c = scene.modelCentre;
        const float step = closer ? kZoomCloserStep : -kZoomFartherStep;
        view.eye = {view.eye.x + (c.x - view.eye.x) * step, view.eye.y + (c.y - view.eye.y) * step,
                    view.eye.z + (c.z - view.eye.z) * step};
        engine.EngineSetCamera(view);
    }
    engine.EngineRender();
}

} // namespace

void ZoomCloser(CabinetScene &scene) { zoomStep(scene, true); }
void ZoomFarther(CabinetScene &scene) { zoomStep(scene, false); }

// Keeps the press point and the camera of that moment, and puts the engine into interaction, which
// lasts until EndSceneDrag.
void BeginSceneDrag(CabinetScene &scene, int x, int y)
{
    scene.pressX = x;
    scene.pressY = y;
    scene.interactionMode = 2;
    WizardEngine().EngineGetCamera(scene.cameraAtPress);
    scene.dragging = true;
    WizardEngine().EngineSetInteraction(true);
}

// interactionMode stays at 2 and the press data stay as they are; `dragging` is what tells that
// the drag is over. The picture is drawn again after interaction is off.
void EndSceneDrag(CabinetScene &scene)
{
    scene.dragging = false;
    scene.dragFlags[0] = scene.dragFlags[1] = false;
    WizardEngine().EngineSetInteraction(false);
    WizardEngine().EngineRender();
}

// Parents come before their children, and the search goes on below a match. The list is not
// cleared, so the returned size includes what it held before the call.
int CollectObjectsByName(const QString &name, std::vector<int> &list, int root)
{
    e3d::IEngine3D &engine = WizardEngine();
    std::string own;
    if (engine.EngineGetObjectName(root, own) == e3d::kOk && own == modelName(name))
        list.push_back(root);
    const int children = engine.EngineGetChildCount(root);
    for (int i = 0; i < children; ++i)
        CollectObjectsByName(name, list, engine.EngineGetChild(root, i));
    return int(list.size());
}

// Goes by the ending alone, in either case: "OAK.CWC" counts.
bool IsColorMaterialFile(const QString &path) { return path.endsWith(QStringLiteral(".cwc"), Qt::CaseInsensitive); }

void ApplyColorMaterial(const QString &path, int part, const QStringList &shapeNames)
{
    e3d::IEngine3D &engine = WizardEngine();
    e3d::EngineFileInfo info;
    engine.EngineGetFileInfo(path, info);
    e3d::MaterialRecord record;
    std::string texture;
    // The file's size comes from EngineGetFileInfo, so that call must come first. A file that
    // cannot be loaded leaves the old colours in place.
    if (engine.EngineLoadColorMaterialFile(path, info.byteCount, record, texture) != e3d::kOk)
        return;
    const int material = engine.EngineCreateMaterial();
    // The texture text from the file serves as the material's name; a group that already has this
    // name wears the material itself, not a copy.
    engine.EngineSetMaterial(material, record, texture);
    ApplyMaterialToTree(part, shapeNames, material);
}

void ApplyColorTexture(const QString &path, int part, const QStringList &shapeNames)
{
    e3d::IEngine3D &engine = WizardEngine();
    // Made before anything on the piece changes, so a picture that cannot be loaded leaves the old
    // colour whole.
    const int texture = engine.EngineCreateTexture(path);
    if (texture < 0)
        return;
    // Placed as the program places it; a picture without a table is laid once over each face.
    if (!platform::material::ApplyMaterialTable(engine, path, texture, kReflectionItem))
        engine.EngineSetTextureMapping(texture, platform::material::TexturePlacement({}));
    const int material = engine.EngineCreateMaterial();
    // The material must go on before the texture: applyMaterial strips the textures of the groups
    // it touches, so the other way round it would take the new one off and delete it. The groups
    // keep their names, so the second walk finds the same ones.
    ApplyMaterialToTree(part, shapeNames, material);
    ApplyTextureToTree(part, shapeNames, texture);
}

void ApplyMaterialToTree(int object, const QStringList &shapeNames, int material)
{
    // One NamedMaterials serves the whole tree, so groups of the same name in different shapes
    // share a copy. The given material is judged only after the walk.
    NamedMaterials named(material);
    applyToTree(object, [&](int shape) { applyMaterial(shape, shapeNames, named); });
    named.releaseUnworn();
}

void ApplyTextureToTree(int object, const QStringList &shapeNames, int texture)
{
    applyToTree(object, [&](int shape) { ApplyTextureToShape(shape, shapeNames, texture); });
}

void ApplyMaterialToShape(int shape, const QStringList &shapeNames, int material)
{
    // The copies are shared within this one shape; calling this for each shape of a piece would
    // make a new set every time.
    NamedMaterials named(material);
    applyMaterial(shape, shapeNames, named);
    named.releaseUnworn();
}

void ApplyTextureToShape(int shape, const QStringList &shapeNames, int texture)
{
    e3d::IEngine3D &engine = WizardEngine();
    const int groups = engine.EngineGetMeshCount(shape);
    for (int i = 0; i < groups; ++i) {
        if (!takesPart(shape, i, shapeNames))
            continue;
        // The old handle is fetched before it is replaced and released after, when this group no
        // longer wears it.
        const int old = engine.EngineGetMeshTexture(shape, i);
        engine.EngineSetMeshTexture(shape, i, texture);
        engine.EngineApplyMeshTexture(shape, i);
        if (old != texture)
            releaseTexture(old);
    }
}

void CloseSceneView(CabinetScene &scene)
{
    // The folder goes last because the engine has it as its work folder until the scene is
    // released.
    e3d::IEngine3D &engine = WizardEngine();
    engine.EngineEnd();
    engine.EngineUnbind();
    engine.EngineReleaseScene();
    if (!scene.searchFolder.isEmpty())
        DeleteFolderTree(scene.searchFolder);
}

} // namespace carvelle
