#pragma once
// SANE unloads a backend when its session ends. Tests that scan with SANE's own test scanner keep
// that backend loaded, so that the read buffers it never frees are reported under its name, which
// the leak suppressions name, instead of under an unknown module.

#include <QByteArray>
#include <QFileInfo>

#include <dlfcn.h>

inline void KeepSaneTestBackendLoaded()
{
    // The backends lie in "sane" beside the library that loads them.
    Dl_info library{};
    void* init = dlsym(RTLD_DEFAULT, "sane_init");
    if (!init || !dladdr(init, &library) || !library.dli_fname)
        return;
    const QByteArray backend =
        QFileInfo(QString::fromLocal8Bit(library.dli_fname)).absolutePath().toLocal8Bit() + "/sane/libsane-test.so.1";
    dlopen(backend.constData(), RTLD_NOW | RTLD_NODELETE);
}
