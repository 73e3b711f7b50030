// The recording engine made current for a test, a material log, an engine
// that fails its n-th shape, and the placements read back from the calls.
#pragma once

#include "elements/ceiling/ShellFixture.h"

#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/RecordingEngine.h"

#include <map>

namespace shelltest {

// The application's material routine: which colour, mapping and texture extent each shape got.
struct MaterialLog : IElementEngineHost
{
    void ApplyMaterial(ElementEngine&, double x, double y, platform::engine3d::Handle, int shape, int color, int,
                       int mapping, double) override
    {
        colors[shape] = color;
        mappings[shape] = mapping;
        extents[shape] = {x, y};
    }
    void WriteLog(const QString& line) override { log << line; }
    std::map<int, int> colors;
    std::map<int, int> mappings;
    std::map<int, std::pair<double, double>> extents;
    QStringList log;
};

// An engine that fails to make its n-th shape (counting from 0).
class FailingEngine : public platform::engine3d::RecordingEngine
{
public:
    int EngineCreateShape(platform::engine3d::Handle group, int kind) override
    {
        const int shape = RecordingEngine::EngineCreateShape(group, kind);
        return made++ == failAt ? platform::engine3d::kFailedShape : shape;
    }
    int failAt = -1;
    int made = 0;
};

struct Placed
{
    double cx, cy, cz, width, depth, height;
    // The vertical extent.
    double Bottom() const { return cz - height / 2; }
    double Top() const { return cz + height / 2; }
};

class Shell3DTest : public ShellTest
{
protected:
    Shell3DTest() : scope(engine, &materials), group(engine.EngineCreateChildGroup(platform::engine3d::kTop)) {}

    std::map<int, Placed> placed() const
    {
        std::map<int, Placed> out;
        for (const platform::engine3d::EngineCall& c : engine.callsOf("EnginePlaceShape"))
            out[int(c.args[1])] = Placed{c.args[2], c.args[3], c.args[4], c.args[8], c.args[9], c.args[10]};
        return out;
    }
    std::vector<int> kindsMade() const
    {
        std::vector<int> kinds;
        for (const platform::engine3d::EngineCall& c : engine.callsOf("EngineCreateShape"))
            kinds.push_back(int(c.args[1]));
        return kinds;
    }

    FailingEngine engine;
    MaterialLog materials;
    ElementEngineScope scope;
    platform::engine3d::Handle group;
};

} // namespace shelltest
