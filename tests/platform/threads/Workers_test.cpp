// Parts shared among threads: every part is done once, by a worker the caller named, however many
// workers are asked for.
#include "platform/threads/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using platform::threads::RunInParts;

TEST(Workers, EveryPartIsDoneOnceByAWorkerInRange)
{
    struct Case
    {
        std::size_t parts;
        unsigned workers;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{3, 0}, Case{5, 1}, Case{200, 4}, Case{7, 64}}) {
        std::vector<std::atomic<int>> done(c.parts);
        std::atomic<bool> inRange{true};
        RunInParts(c.parts, c.workers, [&](std::size_t part, unsigned worker) {
            done[part].fetch_add(1);
            if (worker >= std::max(c.workers, 1u))
                inRange = false;
        });
        for (std::size_t part = 0; part < c.parts; ++part)
            EXPECT_EQ(done[part].load(), 1) << c.parts << " parts, " << c.workers << " workers, part " << part;
        EXPECT_TRUE(inRange) << c.parts << " parts, " << c.workers << " workers";
    }
    EXPECT_GE(platform::threads::UsableCores(), 1u);
}
