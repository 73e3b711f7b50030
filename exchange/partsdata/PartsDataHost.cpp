/*
 * Hands out the installed host or a static default; the pointer is not owned, so a host must
 * outlive its installation.
 */
#include "exchange/partsdata/PartsDataHost.h"

namespace {

IPartsDataHost& defaultPartsDataHost()
{
    static IPartsDataHost host;
    return host;
}

IPartsDataHost* installedPartsDataHost = nullptr;

} // namespace

IPartsDataHost& PartsDataHost::Get()
{
    return installedPartsDataHost ? *installedPartsDataHost : defaultPartsDataHost();
}

IPartsDataHost* PartsDataHost::Set(IPartsDataHost* host)
{
    IPartsDataHost* previous = installedPartsDataHost;
    installedPartsDataHost = host;
    return previous;
}
