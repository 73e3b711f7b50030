// A document shown in a real plan view of 200 x 100 pixels (100 mm a pixel,
// the client centre at the model origin) with its modes and input mode
// commands, a recording host and "select" fake modes.
#pragma once

#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/wall/skWall.h"
#include "planview/CCorbelView.h"
#include "planview/modes/InputModeCommands.h"

namespace plantest {

class RealViewTest : public doctest::DocumentTest
{
protected:
    RealViewTest() : scope(viewHost, log), view(document.get(), modes), commands(modes, *document)
    {
        view.resize(200, 100);
    }
    std::vector<skWall*> Walls() const { return LiveOf<skWall>(*document->GetPrimitiveList()); }
    // The pixel of a model point.
    static QPoint At(double x, double y) { return QPoint(100 + int(x / 100), 50 - int(y / 100)); }

    ResourceScope resources;
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    InputModeCommands commands;
};

} // namespace plantest
