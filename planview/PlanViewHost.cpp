/*
 * Keeps a pointer to the installed host, without owning it, and falls back to a default instance,
 * so Get always has an object to return.
 */
#include "planview/PlanViewHost.h"

namespace {

IPlanViewHost g_headless;
IPlanViewHost* g_host = nullptr;

} // namespace

namespace PlanViewHost {

IPlanViewHost& Get()
{
    return g_host ? *g_host : g_headless;
}

void Set(IPlanViewHost* host)
{
    g_host = host;
}

} // namespace PlanViewHost
