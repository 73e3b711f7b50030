/*
 * Raises the 3D window's events at the application's plug-in host, handing over window handles one
 * way and reading a yes or no the other.
 */
#include "view3d/View3DEvents.h"

#include "view3d/View3DHost.h"
#include "core/plugin/CustomEvents.h"

#include <QWidget>

void View3DEvents::RaiseWindowEvent(IView3DHost* app, QWidget* window, int eventNumber, QWidget* view)
{
    ICustomEventSink* sink = app ? app->GetCustomizer() : nullptr;
    if (!sink || !window)
        return;
    tagCUSTOMEVENT record{};
    // In Qt, winId() creates the native window if the widget has none yet.
    record.Window = std::uint64_t(window->winId());
    if (view)
        record.Param1 = std::int32_t(view->winId());
    sink->RaiseEvent(record, eventNumber);
}

bool View3DEvents::HasRenderingConnector(IView3DHost* app)
{
    ICustomEventSink* sink = app ? app->GetCustomizer() : nullptr;
    if (!sink)
        return false;
    tagCUSTOMEVENT record{};
    // Stays 0, meaning no, unless a plug-in sets it.
    record.Result = 0;
    sink->RaiseEvent(record, IsLumaraConnector);
    return record.Result != 0;
}
