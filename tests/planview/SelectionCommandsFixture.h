// A document with polylines to select, the selection commands on it, and
// scripted answers for their dialogs.
#pragma once

#include "document/DocumentFixture.h"
#include "elements/ResourceDialogTest.h"

#include "elements/polyline/skPolyline.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/commands/TransformDialogs.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace plantest {

// Each question answers what its member holds (nothing: Cancel) and records its caption.
class ScriptedDialogs : public ITransformDialogs
{
public:
    std::optional<Rotation> rotation;
    std::optional<Offsets> offsets;
    std::optional<double> distance;
    std::optional<int> count;
    std::optional<Scale> scale;
    std::optional<Adjust> adjust;
    std::optional<Arrangement> arrangement;
    std::optional<std::int32_t> layer;
    std::optional<std::vector<std::int32_t>> layerFlags;
    int mirrorAxis = 2;
    QStringList asked;
    Scale scaleShown;
    Adjust adjustShown;

    bool AskRotation(Rotation& v, bool copies) override
    {
        return Answer(copies ? "rotate copy" : "rotate", rotation, v);
    }
    bool AskMoveByValue(Offsets& v) override { return Answer("move", offsets, v); }
    bool AskCopyByValue(Offsets& v) override { return Answer("copy", offsets, v); }
    bool AskArrayCopy(ArrayKind kind, Offsets& v) override
    {
        return Answer(kind == ArrayKind::Matrix ? "matrix" : "space", offsets, v);
    }
    bool AskParallelMove(double& d) override { return Answer("parallel move", distance, d); }
    bool AskParallelCopy(double& d, int& n) override
    {
        return Answer("parallel copy", distance, d) && (!count || (n = *count, true));
    }
    bool AskDistance(const QString& caption, double& d) override { return Answer(caption, distance, d); }
    bool AskInterval(const QString& caption, double& g) override { return Answer(caption, distance, g); }
    bool AskOffsetAdjust(Adjust& v) override
    {
        adjustShown = v;
        return Answer("adjust", adjust, v);
    }
    bool AskScale(Scale& v) override
    {
        scaleShown = v;
        return Answer("scale", scale, v);
    }
    int AskMirrorAxis() override
    {
        asked << "mirror";
        return mirrorAxis;
    }
    bool AskMoveToLayer(std::int32_t& l) override { return Answer("layer move", layer, l); }
    bool AskCopyToLayers(std::vector<std::int32_t>& f) override { return Answer("layer copy", layerFlags, f); }
    bool AskArrangement(Arrangement& v) override { return Answer("arrange", arrangement, v); }

private:
    template <typename T>
    bool Answer(const QString& what, const std::optional<T>& answer, T& out)
    {
        asked << what;
        if (!answer)
            return false;
        out = *answer;
        return true;
    }
};

class StatusHost : public IPlanViewHost
{
public:
    bool HasApplication() const override { return true; }
    bool HasMainFrame() const override { return true; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    void PostCommand(unsigned id) override { posted.push_back(id); }
    QStringList statusTexts;
    std::vector<unsigned> posted;
};

class SelectionCommandsTest : public doctest::DocumentTest
{
protected:
    SelectionCommandsTest() : commands(*document, modes)
    {
        TransformDialogs::Set(&dialogs);
        PlanViewHost::Set(&viewHost);
    }
    ~SelectionCommandsTest() override
    {
        TransformDialogs::Set(nullptr);
        PlanViewHost::Set(nullptr);
    }
    // The texts of the commands come from the resource library.
    void SetUp() override { resources.SetUp(); }
    void TearDown() override { resources.TearDown(); }

    // An open line from (x, y) to (x + w, y + h), selected.
    skPolyline* Line(double x, double y, double w, double h, bool selected = true)
    {
        auto* line = new skPolyline(5, 0, 1, 0, std::vector<skPoint>{{x, y}, {x + w, y + h}});
        add(line);
        if (selected)
            line->Select();
        return line;
    }
    // The first point of every live line (or of the selected ones), sorted by x, then y.
    std::vector<skPoint> Starts(bool selectedOnly = false)
    {
        std::vector<skPoint> out;
        for (skPrimitive* o : list().GetAliveMembers())
            if (auto* line = dynamic_cast<skPolyline*>(o); line && (!selectedOnly || line->IsSelected()))
                out.push_back(line->GetPoint(0));
        std::sort(out.begin(), out.end(), [](const skPoint& a, const skPoint& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        return out;
    }
    std::vector<skPoint> SelectedStarts() { return Starts(true); }
    // The first selected line in list order.
    skPolyline* SelectedLine()
    {
        for (skPrimitive* o : list().GetAliveMembers())
            if (auto* line = dynamic_cast<skPolyline*>(o); line && line->IsSelected())
                return line;
        return nullptr;
    }

    class Resources : public elementtest::ResourceDialogTest
    {
    public:
        using ResourceDialogTest::SetUp;
        using ResourceDialogTest::TearDown;
        void TestBody() override {}
    } resources;
    ScriptedDialogs dialogs;
    StatusHost viewHost;
    PlanModes modes;
    SelectionCommands commands;
};

} // namespace plantest

// Points compare to a micrometre.
inline bool operator==(const skPoint& a, const skPoint& b)
{
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}
inline std::ostream& operator<<(std::ostream& os, const skPoint& p) { return os << "(" << p.x << ", " << p.y << ")"; }
