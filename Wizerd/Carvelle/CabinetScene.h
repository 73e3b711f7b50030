#pragma once
// A page's view of the cabinet in the engine: setting the view up, loading the
// pieces, the wizard's lights and cameras, wheel zooming, drags, and putting a
// chosen colour on the faces a colour category names.

#include "platform/engine3d/EngineTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWindow;

namespace carvelle {

struct CabinetScene
{
    QString searchFolder;    // the engine's private work folder for this view
    int interactionMode = 3; // 2 after a press in the view
    bool dragging = false;
    bool dragFlags[2] = {false, false};
    platform::engine3d::CameraView cameraAtPress;
    int pressX = 0;
    int pressY = 0;
    platform::engine3d::Vec3f modelCentre;
    float orthoSize[2] = {0.0f, 0.0f};
    float viewHeight = 0.0f;
    bool flags[2] = {false, false};
};

// The option flag that draws the floor grid, which the wizard's views keep off.
inline constexpr int kGridFlag = 2;
// The background of the pages' views (the part's picture has one of its own).
inline constexpr std::uint32_t kPreviewBackground = 0xFFFFFF;
// The smallest orthographic view size any zoom leaves.
inline constexpr float kMinOrthoSize = 10.0f;

// Prepares the engine for a page's view window (null: an off-screen picture of
// the size) in a private work folder, emptied at every call.
void InitSceneView(CabinetScene &scene, QWindow *window, int width, int height, bool outline);
// The loaded model's handle, or the engine's negative result.
int LoadPartModel(const QString &path, CabinetScene &scene, bool fit, bool outline);
void SyncFirstLight();
void SetupWizardLights();
void SetTopView();
void SetFrontOrthoView();
void ZoomCloser(CabinetScene &scene);
void ZoomFarther(CabinetScene &scene);
void BeginSceneDrag(CabinetScene &scene, int x, int y);
void EndSceneDrag(CabinetScene &scene);
// Appends the root and every object below it named `name`; the list's size.
int CollectObjectsByName(const QString &name, std::vector<int> &list, int root);

bool IsColorMaterialFile(const QString &path);
void ApplyColorMaterial(const QString &path, int part, const QStringList &shapeNames);
// The picture as a texture on the named faces, placed by its material table as the program
// places it (a picture without a table lies once over each face).
void ApplyColorTexture(const QString &path, int part, const QStringList &shapeNames);
void ApplyMaterialToTree(int object, const QStringList &shapeNames, int material);
void ApplyTextureToTree(int object, const QStringList &shapeNames, int texture);
void ApplyMaterialToShape(int shape, const QStringList &shapeNames, int material);
void ApplyTextureToShape(int shape, const QStringList &shapeNames, int texture);

// Ends the engine's drawing on the view and removes its work folder.
void CloseSceneView(CabinetScene &scene);

} // namespace carvelle
