#include "platform/ui/CommandBarrier.h"

#include <QEvent>

#include <cstdio>
#include <exception>

namespace platform::ui {

namespace {

CommandGuard* g_guard = nullptr;

void recover(CommandGuard* guard, const char* what, bool tell)
{
    std::fprintf(stderr, "tessaro: a command failed: %s\n", what && *what ? what : "(unknown exception)");
    if (!guard)
        return;
    // A guard that fails in turn must not end the program either.
    try {
        guard->Recover(what ? what : "", tell);
    } catch (...) {
        std::fprintf(stderr, "tessaro: taking back the failed command failed as well\n");
    }
}

}  // namespace

void setCommandGuard(CommandGuard* guard)
{
    g_guard = guard;
}

bool runBehindBarrier(const std::function<void()>& work, bool tell)
{
    // The guard in place when the work began is the one told, while it is still in place (the
    // work may have installed another or none).
    CommandGuard* guard = g_guard;
    if (guard)
        guard->Enter();
    bool done = true;
    try {
        work();
    } catch (const std::exception& failure) {
        recover(guard == g_guard ? guard : nullptr, failure.what(), tell);
        done = false;
    } catch (...) {
        recover(guard == g_guard ? guard : nullptr, nullptr, tell);
        done = false;
    }
    if (guard && guard == g_guard)
        guard->Leave();
    return done;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    const bool tell = event->type() != QEvent::Paint && event->type() != QEvent::UpdateRequest;
    runBehindBarrier([&] { result = QApplication::notify(receiver, event); }, tell);
    return result;
}

}  // namespace platform::ui
