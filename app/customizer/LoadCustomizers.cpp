/*
 * Finds the plug-in libraries in the Customizer folder, checks ownership and write permission,
 * opens them and hands them to the host. The folder is checked first, and if it is refused none of
 * its files are opened. Each refusal of a file ends only that file's turn, so the remaining ones
 * still load.
 */
#include "app/customizer/LoadCustomizers.h"

#include "app/customizer/CustomizerHost.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty when only the owner (this user or root) can change the entry.
QString WhyUnsafe(const QString& path)
{
    // stat follows symbolic links, so the owner and mode tested are those of the target.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("cannot be examined");
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return QStringLiteral("belongs to another user");
    // Mode 0755 passes; 0775 is refused because the group may write.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("can be written by other users");
    return {};
}

} // namespace

CustomizerLoadResult LoadCustomizers(CustomizerHost& host, const QString& programFolder,
                                     const std::function<void(const QString&)>& log)
{
    CustomizerLoadResult result;
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Customizer"));
    const auto skip = [&](const QString& path, const QString& reason) {
        const QString line = QStringLiteral("Customizer %1 not loaded: %2").arg(path, reason);
        result.skipped << line;
        if (log)
            log(line);
    };

    // A missing folder is no error and leaves no line in skipped.
    if (QFileInfo(folder).isDir()) {
        if (const QString why = WhyUnsafe(folder); !why.isEmpty()) {
            skip(folder, why);
        } else {
            const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files,
                                                                  QDir::Name);
            for (const QFileInfo& file : files) {
                const QString path = file.absoluteFilePath();
                if (const QString why = WhyUnsafe(path); !why.isEmpty()) {
                    skip(path, why);
                    continue;
                }
                // RTLD_NOW makes an unresolved symbol fail here instead of in a later callback;
                // RTLD_LOCAL keeps one plug-in's symbols from resolving another's.
                void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
                if (!handle) {
                    skip(path, QString::fromLocal8Bit(dlerror()));
                    continue;
                }
                // A plug-in that could not start (no host API) says so through IsCustomizerReady;
                // it stays mapped but unbound, as unloading a library that started Qt objects is
                // not safe.
                using ReadyFunction = std::int32_t (*)();
                // A library without this function counts as ready; only an exported one that
                // returns 0 leads to refusal.
                if (auto ready = reinterpret_cast<ReadyFunction>(dlsym(handle, "IsCustomizerReady")); ready && !ready()) {
                    skip(path, QStringLiteral("refused to start"));
                    continue;
                }
                auto module = std::make_unique<CustomizerModule>();
                module->handle = handle;
                module->path = path;
                host.RegisterModule(std::move(module));
                result.loaded << path;
            }
        }
    }

    tagCUSTOMEVENT record;
    // Raised after the loop so that every plug-in is bound by then. If the host has no module, the
    // call returns at once.
    host.RaiseEvent(record, 1);
    return result;
}
