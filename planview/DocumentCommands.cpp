/*
 * Keeps one process-wide list of named groups and, while installed, the context they run with. The
 * two can arrive in either order: Install runs the groups already listed, and AddGroup runs a
 * later one at once when a context is held. The context holds references, so Uninstall must come
 * before the document or its modes are destroyed.
 */
#include "planview/DocumentCommands.h"

#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/skMode.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Registry
{
    std::vector<std::pair<std::string, DocCommandGroup>> groups;
    std::optional<DocCommandContext> context;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

namespace DocumentCommands {

void AddGroup(const std::string& name, DocCommandGroup group)
{
    Registry& r = registry();
    // An empty function is turned away because calling it during installation would throw
    // std::bad_function_call.
    if (!group || HasGroup(name))
        return;
    r.groups.emplace_back(name, std::move(group));
    if (r.context)
        r.groups.back().second(*r.context);
}

void Install(DocCommandContext context)
{
    Registry& r = registry();
    if (r.context)
        return;
    // Stored before the groups run, so a group added by another one meanwhile is run by AddGroup
    // and not again by the loop.
    r.context.emplace(context);
    // Copied: a group may add another group while it is installed.
    const auto groups = r.groups;
    for (const auto& [name, group] : groups)
        group(*r.context);
}

void Uninstall()
{
    registry().context.reset();
}

void Reset()
{
    registry().groups.clear();
    registry().context.reset();
}

bool HasGroup(const std::string& name)
{
    const auto& groups = registry().groups;
    return std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == name; });
}

} // namespace DocumentCommands

void DocumentCommands::LeaveZoomAreaMode(const DocCommandContext& context)
{
    // Any other current mode is left running.
    if (const skMode* mode = context.modes.Current(); mode && IsModeOfClass(*mode, "skExpandMode"))
        context.modes.SetSelectMode();
}

void DocumentCommands::RedrawViews(const DocCommandContext& context)
{
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
}
