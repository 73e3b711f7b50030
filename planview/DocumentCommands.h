// The document's table of commands is filled by groups: each subsystem that owns
// some of the document's commands adds a group, and the groups are installed into
// the document's map once the document, its modes and its first view exist. A
// group added later (a subsystem brought up after the frame) is installed at once.
// Each command number belongs to one group; the first mapping of a number wins.
#pragma once

#include <functional>
#include <string>

class CCorbelDoc;
class CCorbelView;
class PlanModes;

// What a group is installed with.
struct DocCommandContext
{
    CCorbelDoc& document;     // whose map the group fills (MapCommand / MapUpdate)
    PlanModes& modes;         // the document's current mode
    CCorbelView* view;        // the first view; null where there is none (headless runs)
};

using DocCommandGroup = std::function<void(const DocCommandContext& context)>;

namespace DocumentCommands {

// Adds a group; a group of a name already added is not added twice.
void AddGroup(const std::string& name, DocCommandGroup group);
// Installs every group into the document's map, in the order they were added, and keeps the
// context for groups added afterwards. Installing into a second document is refused.
void Install(DocCommandContext context);
// Forgets the installed context (the document or view goes away); the groups stay.
void Uninstall();
// Forgets groups and context (tests).
void Reset();
bool HasGroup(const std::string& name);

// Steps that several groups' commands share.
// Ends the zoom-area mode, for a command that sets the zoom itself.
void LeaveZoomAreaMode(const DocCommandContext& context);
// Redraws every view of the document, the context's plan among them.
void RedrawViews(const DocCommandContext& context);

} // namespace DocumentCommands
