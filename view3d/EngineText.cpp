/*
 * Passes names and paths between the program's QString and the engine, converting names to narrow
 * text on the way in and back on the way out, while paths go through as QString. Saving a scene
 * does more: it tells the plug-ins before and after, and takes a detour through a temporary file
 * when the path does not survive the conversion to the code page.
 */
#include "view3d/EngineText.h"

#include "core/plugin/CustomEvents.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"

#include <QFile>

using namespace platform::engine3d;

namespace {

constexpr int kSaveFileEvent = 59; // OnMmiSaveFile

void raiseSaveEvent(ICustomEventSink* customizer, int phase, const QString& path)
{
    if (!customizer)
        return;
    tagCUSTOMEVENT record{};
    record.Param1 = phase;
    CustomEvent::SetText(record.Text1, path);
    customizer->RaiseEvent(record, kSaveFileEvent);
}

bool fitsCodePage(const QString& text)
{
    // Converts there and back: a character that was replaced on the way makes the result differ
    // from the original. Empty text counts as not fitting.
    return !text.isEmpty() && platform::text::fromAnsi(platform::text::toAnsi(text)) == text;
}

} // namespace

std::string NarrowText(const QString& text) { return platform::text::toAnsi(text).toStdString(); }

QString WideText(const std::string& text) { return platform::text::fromAnsi(QByteArrayView(text.data(), qsizetype(text.size()))); }

void SetEngineSearchPath(IEngine3D& engine, const QString& path) { engine.EngineSetWorkFolder(path); }

int GetEngineObjectName(IEngine3D& engine, Handle group, QString& name)
{
    std::string narrow;
    const int result = engine.EngineGetObjectName(group, narrow);
    // Overwritten even when the call fails, so the result code has to be checked before the name
    // is used.
    name = WideText(narrow);
    return result;
}

void SetEngineObjectName(IEngine3D& engine, const QString& name, Handle group)
{
    engine.EngineSetObjectName(group, NarrowText(name));
}

void SetEngineMaterial(IEngine3D& engine, const QString& name, Handle material, const MaterialRecord& record)
{
    engine.EngineSetMaterial(material, record, NarrowText(name));
}

void SetEngineLight(IEngine3D& engine, const QString& name, int light, const LightRecord& record)
{
    engine.EngineSetLight(light, record, NarrowText(name));
}

void SetEngineCamera(IEngine3D& engine, const QString& name, const CameraView& view)
{
    // The name is part of the camera record, so a copy takes it and the caller's view stays as it
    // was.
    CameraView named = view;
    named.name = NarrowText(name);
    engine.EngineSetCamera(named);
}

Handle LoadEngineFile(IEngine3D& engine, Handle parent, const QString& path, QString& name)
{
    std::string narrow;
    const Handle group = engine.EngineLoadModelFile(parent, path, &narrow);
    name = WideText(narrow);
    return group;
}

int SaveEngineImageFile(IEngine3D& engine, const QString& path, int width, int height)
{
    return engine.EngineSaveImageFile(path, width, height);
}

int BeginEngineAvi(IEngine3D& engine, const QString& caption, const QString& path, int width, int height,
                   int framesPerSecond, int& handle, QWindow* window)
{
    return engine.EngineBeginAvi(path, width, height, framesPerSecond, handle, window, caption);
}

int LoadBackgroundImage(IEngine3D& engine, const QString& path) { return engine.EngineLoadBackgroundImage(path); }

void SetBackgroundImage(IEngine3D& engine, int flag, const QString& path) { engine.EngineSetBackgroundImage(flag, path); }

int SaveEngineFile(IEngine3D& engine, const QString& name, const QString& path, int mode, ICustomEventSink* customizer)
{
    raiseSaveEvent(customizer, 0, path);
    // This stays the result for an empty path, where nothing is written, and when the temporary
    // file can't be opened.
    int result = kWriteFailed;
    if (fitsCodePage(path)) {
        result = engine.EngineSaveScene(path, NarrowText(name), mode);
    } else if (!path.isEmpty()) {
        // The temporary file lies beside the target, so that renaming it over the target
        // replaces the file in one step and never leaves the target half written.
        platform::paths::ReplacingFile temporary(path);
        if (temporary.Open()) {
            // The picture already at the target (the file's thumbnail) goes first, as the
            // engine keeps it from the file it writes.
            QFile old(path);
            // Here mode doubles as a byte count: with 4096 the first 4096 bytes of the old file
            // are copied, or fewer if it is shorter.
            if (mode > 0 && old.open(QIODevice::ReadOnly))
                temporary.File().write(old.read(mode));
            // Closed so that the copied bytes are on disk before the engine opens the same file by
            // its path.
            temporary.File().close();
            result = engine.EngineSaveScene(temporary.TemporaryPath(), NarrowText(name), mode);
            // The target is replaced only after a successful save; if the engine fails, the old
            // file keeps its content.
            if (result == kOk && !temporary.Commit())
                result = kWriteFailed;
        }
    }
    // Reached on success and failure alike, so the plug-ins get an end for each start.
    raiseSaveEvent(customizer, 1, path);
    return result;
}
