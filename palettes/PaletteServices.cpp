#include "palettes/PaletteServices.h"

namespace {

IPaletteServices& Defaults()
{
    static IPaletteServices defaults;
    return defaults;
}

IPaletteServices*& Installed()
{
    static IPaletteServices* installed = nullptr;
    return installed;
}

} // namespace

IPaletteServices& PaletteServices::Get()
{
    return Installed() ? *Installed() : Defaults();
}

IPaletteServices* PaletteServices::Set(IPaletteServices* services)
{
    IPaletteServices* previous = Installed();
    Installed() = services;
    return previous;
}
