#include "document/MappingGuard.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace mappingguard {

namespace {

// The signal handler finds the mappings here: fixed places, no lock, no allocation.
struct GuardSlot
{
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> lost{false};
};

constexpr std::size_t kGuardSlots = 16;
std::array<GuardSlot, kGuardSlots> guardSlots;
struct sigaction previousAction{};
std::uintptr_t pageSize = 4096; // taken when the handler is installed

void OnGuardedBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& slot : guardSlots) {
        const std::uintptr_t start = slot.start.load();
        if (start == 0 || address < start || address - start >= slot.length.load())
            continue;
        // Zero pages in place of what the file lost, up to the mapping's end; the read that
        // faulted runs again and finds them.
        const std::uintptr_t from = address & ~(pageSize - 1);
        const std::uintptr_t end = start + slot.length.load();
        if (::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                   -1, 0) != MAP_FAILED) {
            slot.lost.store(true);
            return;
        }
        break;
    }
    // Not ours (or beyond repair): what the process did before.
    if (previousAction.sa_flags & SA_SIGINFO) {
        if (previousAction.sa_sigaction) {
            previousAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
}

void InstallBusHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action{};
        action.sa_sigaction = OnGuardedBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousAction);
    });
}

GuardSlot* FindGuard(const void* start)
{
    for (GuardSlot& slot : guardSlots) {
        if (slot.start.load() == reinterpret_cast<std::uintptr_t>(start))
            return &slot;
    }
    return nullptr;
}

} // namespace

bool Guard(const void* start, std::size_t length)
{
    InstallBusHandler();
    static std::mutex taking;
    const std::lock_guard lock(taking);
    for (GuardSlot& slot : guardSlots) {
        if (slot.start.load() != 0)
            continue;
        slot.lost.store(false);
        slot.length.store(length);
        // Last: from here on the handler knows the mapping.
        slot.start.store(reinterpret_cast<std::uintptr_t>(start));
        return true;
    }
    return false;
}

bool LostPages(const void* start)
{
    const GuardSlot* slot = FindGuard(start);
    return slot && slot->lost.load();
}

void Release(const void* start)
{
    if (GuardSlot* slot = FindGuard(start))
        slot->start.store(0);
}

} // namespace mappingguard
