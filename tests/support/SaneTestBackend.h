#pragma once
// SANE unloads a backend when its session ends. Tests that scan with SANE's own test scanner keep
// that backend loaded, so that the read buffers it never frees are reported under its name, which
// the leak suppressions name, instead of under an unknown module.

#include "platform/scanner/SaneScanner.h"

#include <QByteArray>
#include <QFileInfo>

#include <dlfcn.h>

inline void KeepSaneTestBackendLoaded()
{
    // The backends lie in "sane" beside the library that loads them; the scanner opens that library
    // with local binding, where only its own handle finds it.
    Dl_info library{};
    void* sane = dlopen(platform::scanner::kSaneLibrary, RTLD_NOW | RTLD_LOCAL);
    void* init = sane ? dlsym(sane, "sane_init") : nullptr;
    if (!init || !dladdr(init, &library) || !library.dli_fname)
        return;
    const QByteArray backend =
        QFileInfo(QString::fromLocal8Bit(library.dli_fname)).absolutePath().toLocal8Bit() + "/sane/libsane-test.so.1";
    dlopen(backend.constData(), RTLD_NOW | RTLD_NODELETE);
}
