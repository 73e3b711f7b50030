// Work shared among a few threads of the process, the calling one among them.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::threads {

// The cores this process may run on: fewer than the machine's when it is pinned.
unsigned UsableCores();

// Does parts 0 to parts - 1 on up to `workers` threads at once, the calling thread being worker 0:
// each worker takes the next part nobody has taken, so the parts are begun in their order. Returns
// once every part is done. work(part, worker) names the worker, in 0 to workers - 1, so that each
// may keep what it works with apart from the others; it must not throw. Without more threads to
// be had, the calling thread does the rest alone.
void RunInParts(std::size_t parts, unsigned workers, const std::function<void(std::size_t part, unsigned worker)>& work);

} // namespace platform::threads
