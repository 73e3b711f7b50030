// Pins the calling thread to one core for as long as it lives: work that the program shares
// among threads when it has cores for them is then done by the calling thread alone.
#pragma once

#include <sched.h>

class OneCore
{
public:
    OneCore()
    {
        pinned = sched_getaffinity(0, sizeof previous, &previous) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int core = 0; pinned && core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &previous)) {
                CPU_SET(core, &one);
                pinned = sched_setaffinity(0, sizeof one, &one) == 0;
                break;
            }
        }
    }
    ~OneCore()
    {
        if (pinned)
            sched_setaffinity(0, sizeof previous, &previous);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

    bool pinned = false;

private:
    cpu_set_t previous;
};
