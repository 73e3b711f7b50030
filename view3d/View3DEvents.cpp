#include "view3d/View3DEvents.h"

#include "view3d/View3DHost.h"
#include "parts/customizer/CustomEvents.h"

#include <QWidget>

void View3DEvents::RaiseWindowEvent(IView3DHost* app, QWidget* window, int eventNumber)
{
    ICustomEventSink* sink = app ? app->GetCustomizer() : nullptr;
    if (!sink || !window)
        return;
    tagCUSTOMEVENT record{};
    record.Window = std::uint64_t(window->winId());
    sink->RaiseEvent(record, eventNumber);
}
