// The real plan view set up for placing: the real select mode, no grid, no
// snapping (objects lie exactly at the clicks), the selection commands, and
// message boxes recorded.
#pragma once

#include "RealViewFixture.h"

#include "planview/commands/SelectionCommands.h"
#include "planview/modes/skSelectMode.h"
#include "platform/ui/MessageBox.h"

#include <QTest>

namespace plantest {

class PlacingViewTest : public RealViewTest
{
protected:
    PlacingViewTest() : selection(*document, modes)
    {
        PlanModes::SetSelectModeFactory([] { return std::make_unique<skSelectMode>(); });
        document->State().m_bShowGrid = 0;
        document->Defaults().m_nSnapMode = 6;
        modes.SetFirstView(&view);
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            messages << r.text;
            return int(platform::ui::IDOK);
        });
    }
    ~PlacingViewTest() override { platform::ui::setMessageBoxHandler(previousBoxes); }

    // A rectangle of walls from (0, 0) to (4000, 3000), drawn with the wall command (needs libRes.so).
    void DrawWallRectangle()
    {
        ASSERT_TRUE(commands.OnCommand(40039));
        Click(0, 0);
        Click(4000, 3000);
    }
    // A move to the point and a click there.
    void Click(double x, double y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseMove(&view, At(x, y));
        QTest::mouseClick(&view, Qt::LeftButton, keys, At(x, y));
    }

    SelectionCommands selection;
    QStringList messages;
    platform::ui::MessageBoxHandler previousBoxes;
};

} // namespace plantest
