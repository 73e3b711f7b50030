/*
 * Counts the cores open to the process and spreads numbered parts over threads that draw from one
 * shared atomic counter.
 */
#include "platform/threads/Workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::threads {

unsigned UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return unsigned(CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunInParts(std::size_t parts, unsigned workers, const std::function<void(std::size_t, unsigned)>& work)
{
    std::atomic<std::size_t> next{0};
    auto take = [&](unsigned worker) {
        // fetch_add gives each number out once. Relaxed order is enough, as the counter guards no
        // other data and join() publishes the results.
        for (std::size_t part; (part = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
            work(part, worker);
    };
    std::vector<std::thread> threads;
    // With 3 parts and 8 workers, 2 threads join the caller. Zero parts needs its own case, or the
    // minus one would wrap.
    const unsigned others = parts ? unsigned(std::min<std::size_t>(std::max(workers, 1u), parts)) - 1 : 0;
    for (unsigned worker = 1; worker <= others; ++worker) {
        try {
            threads.emplace_back(take, worker);
        } catch (const std::system_error&) {
            break; // those started and this thread share the parts
        }
    }
    take(0);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace platform::threads
