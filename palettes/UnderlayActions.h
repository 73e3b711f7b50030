// The underlay operations of the underlay palette and the assistant steps that act on the
// document at once: loading a picture file, scanning one and erasing the underlay.
#pragma once

#include <QString>

class CCorbelDoc;
class IPaletteServices;
class QWidget;

namespace UnderlayActions {

// Asks for a picture or DXF file and makes it the underlay: a picture tinted (its folder becomes
// lastFolder), a drawing as objects of the underlay layer; the view is zoomed to it. False when
// cancelled or the file could not be read (reported).
bool LoadFile(CCorbelDoc& doc, IPaletteServices& services, QString& lastFolder);
// Scans one picture from the scanner (the main window disabled meanwhile) and makes it the
// underlay (tinted, the view zoomed to it). Without scanner support or without a scanner the
// message says so; a scan that brings no picture leaves the underlay as it was.
bool Scan(CCorbelDoc& doc, IPaletteServices& services);
// Asks, then erases the underlay picture and every object of the underlay layer (the objects
// in a new undo step). False when there is nothing to erase or the user said no.
bool Erase(CCorbelDoc& doc, IPaletteServices& services);
} // namespace UnderlayActions
