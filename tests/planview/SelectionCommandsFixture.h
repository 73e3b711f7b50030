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
#include "ScriptedTransformDialogs.h"


#include <algorithm>
#include <optional>

namespace plantest {

class StatusHost : public IPlanViewHost
{
public:
    bool HasApplication() const override { return true; }
    bool HasMainFrame() const override { return true; }
    void PostCommand(unsigned id) override { posted.push_back(id); }
    bool GetArcVariantDialog() const override { return arcVariant; }
    std::vector<unsigned> posted;
    bool arcVariant = false;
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
        // Ordered by the coordinates rounded to a micrometre, so that rounding noise keeps the order.
        std::sort(out.begin(), out.end(), [](const skPoint& a, const skPoint& b) {
            const auto key = [](const skPoint& p) { return std::pair(std::llround(p.x * 1e3), std::llround(p.y * 1e3)); };
            return key(a) < key(b);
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
