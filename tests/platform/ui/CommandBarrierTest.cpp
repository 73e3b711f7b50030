// The barrier around commands: a handler that throws ends in the guard's recovery, never in the
// end of the program; barriers nest, and the innermost one that a failure reaches handles it.

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandBarrier.h"
#include "platform/ui/CommandRoute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

class RecordingGuard : public CommandGuard
{
public:
    RecordingGuard() { setCommandGuard(this); }
    ~RecordingGuard() override { setCommandGuard(nullptr); }
    void Enter() override { ++depth; }
    void Leave() override { --depth; }
    void Recover(const char* what, bool tell) override { recovered.push_back({what, depth, tell}); }

    struct Recovery
    {
        std::string what;
        int depth;
        bool tell;
        bool operator==(const Recovery&) const = default;
    };
    int depth = 0;
    std::vector<Recovery> recovered;
};

TEST(CommandBarrier, AFailingHandlerIsRecoveredAndTheRouteGoesOn)
{
    CCmdTarget target;
    std::vector<std::string> log;
    CommandRoute route([&] { return std::vector<CCmdTarget*>{&target}; });
    target.MapCommand(1, [] { throw std::out_of_range("index 7 of 3"); });
    target.MapCommand(2, [&] { log.push_back("two"); });
    target.MapCommand(3, [] { throw 42; });
    // A command that runs another one, which fails: the inner barrier takes it, the outer command
    // goes on.
    target.MapCommand(4, [&] {
        route.execute(1);
        log.push_back("four goes on");
    });

    {
        RecordingGuard guard;
        EXPECT_TRUE(route.execute(1)) << "a handler that failed was a handler";
        EXPECT_TRUE(route.execute(2));
        EXPECT_TRUE(route.execute(3));
        EXPECT_TRUE(route.execute(4));
        EXPECT_FALSE(route.execute(5)) << "no handler";
        EXPECT_EQ(guard.depth, 0) << "every Enter has its Leave";
        EXPECT_EQ(guard.recovered, (std::vector<RecordingGuard::Recovery>{
                                       {"index 7 of 3", 1, true}, {"", 1, true}, {"index 7 of 3", 2, true}}));
        EXPECT_EQ(log, (std::vector<std::string>{"two", "four goes on"}));
    }

    // Without a guard the failure is only reported on standard error.
    EXPECT_TRUE(route.execute(1));
    EXPECT_FALSE(runBehindBarrier([] { throw std::runtime_error("quiet"); }, false));
    EXPECT_TRUE(runBehindBarrier([] {}));
}

TEST(CommandBarrier, AGuardThatFailsInTurnIsContained)
{
    class FailingGuard : public CommandGuard
    {
    public:
        void Recover(const char*, bool) override { throw std::logic_error("again"); }
    } guard;
    setCommandGuard(&guard);
    EXPECT_FALSE(runBehindBarrier([] { throw std::runtime_error("first"); }));
    setCommandGuard(nullptr);
}

}  // namespace
