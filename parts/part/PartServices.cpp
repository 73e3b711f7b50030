#include "parts/part/PartServices.h"

#include "core/ModelServices.h"

namespace {
PartSurfaceProbe g_probe = nullptr;
}

PartSurfaceProbe SetPartSurfaceProbe(PartSurfaceProbe probe)
{
    const PartSurfaceProbe previous = g_probe;
    g_probe = probe;
    return previous;
}

PartSurfaceProbe GetPartSurfaceProbe() { return g_probe; }

namespace PartServices {

IPartDocument* Document() { return dynamic_cast<IPartDocument*>(ModelServices::Document()); }

IPartApplication* Application() { return dynamic_cast<IPartApplication*>(ModelServices::Application()); }

} // namespace PartServices
