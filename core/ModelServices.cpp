/*
 * Holds the process-wide service pointers and model settings in two function-local statics, which
 * the accessors read and write. Lookups build on one another: DocumentList asks Document, which
 * asks Application, so a missing link yields null or a default instead of a dereference. The
 * pointers are borrowed, so an installed object must outlive its use or be replaced first.
 */
#include "core/ModelServices.h"

#include "core/skLayer.h"
#include "platform/resource/ResourceLibrary.h"

namespace {

struct Services
{
    IModelApplication* application = nullptr;
    IPluginHost* pluginHost = nullptr;
    IModelEngine* engine = nullptr;
    IPartFileHost* partFileHost = nullptr;
};

Services& services()
{
    // Constructed on the first call, so static initialisers in other source files can install a
    // service whatever order they run in.
    static Services instance;
    return instance;
}

struct State
{
    ModelState::TransformMode transformMode = ModelState::TransformMove;
    std::int32_t groupCounter = 1;
    bool objectLightSwitch = false;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

QString IModelApplication::GetString(unsigned id) const
{
    return platform::resource::loadString(id);
}

namespace ModelServices {

IModelApplication* Application() { return services().application; }
void SetApplication(IModelApplication* application) { services().application = application; }

IModelDocument* Document()
{
    IModelApplication* application = Application();
    return application ? application->GetDocument() : nullptr;
}

skPrimitiveList* DocumentList()
{
    IModelDocument* document = Document();
    return document ? document->GetPrimitiveList() : nullptr;
}

int HandleHalfSize()
{
    const IModelApplication* application = Application();
    return application ? application->GetHandleHalfSize() : 0;
}

QString String(unsigned id)
{
    const IModelApplication* application = Application();
    // The application goes first because GetString is virtual and may be overridden; its default
    // reads the same resource library as the fallback.
    return application ? application->GetString(id) : platform::resource::loadString(id);
}

void ShowMessage(const QString& text, ModelMessage icon)
{
    if (IModelApplication* application = Application())
        application->ShowMessage(text, icon, 0);
}

void ShowMessage(unsigned textId, ModelMessage icon)
{
    // Passes textId on as the help topic, where the overload taking a text passes 0 for none.
    if (IModelApplication* application = Application())
        application->ShowMessage(application->GetString(textId), icon, textId);
}

IPluginHost* PluginHost() { return services().pluginHost; }
void SetPluginHost(IPluginHost* host) { services().pluginHost = host; }

IModelEngine* Engine() { return services().engine; }
void SetEngine(IModelEngine* engine) { services().engine = engine; }

IPartFileHost* PartFileHost() { return services().partFileHost; }
void SetPartFileHost(IPartFileHost* host) { services().partFileHost = host; }

// Clears the pointers without deleting the objects, and leaves ModelState as it is.
void Reset() { services() = Services{}; }

} // namespace ModelServices

namespace ModelState {

TransformMode CurrentTransformMode() { return state().transformMode; }
void SetCurrentTransformMode(TransformMode mode) { state().transformMode = mode; }

std::int32_t GroupCounter() { return state().groupCounter; }
void SetGroupCounter(std::int32_t value) { state().groupCounter = value; }

bool ObjectLightSwitch() { return state().objectLightSwitch; }
void SetObjectLightSwitch(bool on) { state().objectLightSwitch = on; }

// Assigning a fresh State restores the member initialisers, so the group counter returns to 1, not
// 0.
void Reset() { state() = State{}; }

} // namespace ModelState

QString IModelDocument::GetLayerName(int layer) const
{
    const skLayer* record = GetLayer(layer);
    return record ? record->m_name : QString();
}
