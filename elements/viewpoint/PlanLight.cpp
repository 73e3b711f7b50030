/*
 * Recognises plan light symbols by kind and then by cast, and holds the single program-wide
 * handler that hears of their changes; setting another handler replaces it, and an empty one
 * silences the notices.
 */
#include "elements/viewpoint/PlanLight.h"

#include "core/ModelKinds.h"
#include "core/skPrimitive.h"

namespace PlanLights {

namespace {

ChangedHandler& changedHandler()
{
    static ChangedHandler handler;
    return handler;
}

} // namespace

IPlanLight* AsPlanLight(skPrimitive* object)
{
    return object && object->GetKindId() == ModelKind::Id2DLight ? dynamic_cast<IPlanLight*>(object) : nullptr;
}

void SetChangedHandler(ChangedHandler handler) { changedHandler() = std::move(handler); }

void NotifyChanged(skPrimitive& symbol)
{
    if (changedHandler())
        changedHandler()(symbol);
}

} // namespace PlanLights
