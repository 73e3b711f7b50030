#include "parts/part/PartServices.h"

#include "core/ModelServices.h"

#include <typeinfo>

namespace {
PartSurfaceProbe g_probe = nullptr;

// The cross cast of the last object asked for, kept per thread: every placed part asks on every
// paint, and a cross cast compares type names across the libraries. The object's address and
// dynamic type together give the same answer again.
template <typename To, typename From>
To* CrossCast(From* from)
{
    thread_local const From* lastFrom = nullptr;
    thread_local const std::type_info* lastType = nullptr;
    thread_local To* lastTo = nullptr;
    if (!from)
        return nullptr;
    const std::type_info* type = &typeid(*from);
    if (from != lastFrom || type != lastType) {
        lastTo = dynamic_cast<To*>(from);
        lastFrom = from;
        lastType = type;
    }
    return lastTo;
}
} // namespace

PartSurfaceProbe SetPartSurfaceProbe(PartSurfaceProbe probe)
{
    const PartSurfaceProbe previous = g_probe;
    g_probe = probe;
    return previous;
}

PartSurfaceProbe GetPartSurfaceProbe() { return g_probe; }

namespace PartServices {

IPartDocument* Document() { return CrossCast<IPartDocument>(ModelServices::Document()); }

IPartApplication* Application() { return CrossCast<IPartApplication>(ModelServices::Application()); }

} // namespace PartServices
