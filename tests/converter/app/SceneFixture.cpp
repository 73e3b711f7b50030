// Writes a small office layout as the program saves it for Quillet (root groups "Ceiling",
// "Floor" and "Door", desks, two stored views) to the path given; for the user's-eye case.
#include "converter/job/JobScenes.h"

#include <QCoreApplication>
#include <QStringList>

using namespace converter_test;
using namespace platform::engine3d;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    RecordingEngine engine;
    const Handle root = addObject(engine, kTop, "layout");
    addQuad(engine, addObject(engine, root, "Ceiling"), 2700);
    addQuad(engine, addObject(engine, root, "Floor"));
    addQuad(engine, addObject(engine, root, "Door"));
    for (int i = 0; i < 3; ++i) {
        const Handle desk = addObject(engine, root, "desk");
        addMesh(engine, desk, {{0, 0, 700}, {1200, 0, 700}, {1200, 700, 700}, {0, 700, 700}, {600, 350, 0}},
                {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}});
        engine.EnginePlaceModel(desk, {{float(1500 * i), 0, 0}, {0, 0, 0}, {1, 1, 1}});
    }
    for (const char* name : {"現在の視点", "会議室"}) {
        const int index = engine.EngineNewView(1);
        CameraView view;
        view.eye = {0, -5000, 1500};
        view.name = name;
        engine.EngineSetView(1, index, view);
    }
    return engine.EngineSaveScene(app.arguments()[1], "layout", 0) == kOk ? 0 : 1;
}
