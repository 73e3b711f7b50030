// Libraries opened on first use: a real library's functions resolve and answer; a missing library
// or function gives no table, with its reason; the first answer, asked for by several threads at
// once, stays the answer without the library being bound again.
#include "platform/dynload/Library.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform::dynload;

namespace {

#define TESSARO_TEST_ZLIB_FUNCTIONS(X) X(zlibVersion) X(compressBound)
TESSARO_DYNLOAD_TABLE(ZlibFunctions, "libz.so.1", TESSARO_TEST_ZLIB_FUNCTIONS)

// One function of a library, counting how often the table is bound.
template <const char* Library, const char* Function>
struct CountingTable
{
    static constexpr const char* kLibrary = Library;
    inline static std::atomic<int> binds{0};
    decltype(&::zlibVersion) function = nullptr;
    static void Bind(Resolver& resolver, CountingTable& table)
    {
        ++binds;
        resolver(table.function, Function);
    }
};

constexpr char kZlib[] = "libz.so.1";
constexpr char kNoLibrary[] = "libtessaro-no-such-library.so.0";
constexpr char kVersion[] = "zlibVersion";
constexpr char kNoFunction[] = "tessaro_no_such_function";

// Several threads ask at once, then the test asks again: every answer is the first one.
template <class Table>
const Table* AskConcurrently()
{
    std::vector<const Table*> answers(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& answer : answers)
        threads.emplace_back([&answer] { answer = Functions<Table>(); });
    for (auto& thread : threads)
        thread.join();
    for (const Table* answer : answers)
        EXPECT_EQ(answer, answers.front());
    EXPECT_EQ(Functions<Table>(), answers.front());
    return answers.front();
}

} // namespace

TEST(DynamicLibrary, ResolvesTheFunctionsOfARealLibrary)
{
    const ZlibFunctions* zlib = Functions<ZlibFunctions>();
    ASSERT_NE(zlib, nullptr) << Load<ZlibFunctions>().error;
    EXPECT_EQ(zlib->zlibVersion()[0], '1');
    EXPECT_GE(zlib->compressBound(1000), 1000u);
    EXPECT_TRUE(Load<ZlibFunctions>().error.empty());
}

TEST(DynamicLibrary, AnswersOnceForEveryCallerWhetherOrNotTheLibraryServes)
{
    using Good = CountingTable<kZlib, kVersion>;
    const Good* good = AskConcurrently<Good>();
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->function, nullptr);
    EXPECT_EQ(Good::binds, 1);

    using NoLibrary = CountingTable<kNoLibrary, kVersion>;
    EXPECT_EQ(AskConcurrently<NoLibrary>(), nullptr);
    EXPECT_EQ(NoLibrary::binds, 0);
    EXPECT_NE(Load<NoLibrary>().error.find(kNoLibrary), std::string::npos) << Load<NoLibrary>().error;

    using NoFunction = CountingTable<kZlib, kNoFunction>;
    EXPECT_EQ(AskConcurrently<NoFunction>(), nullptr);
    EXPECT_EQ(NoFunction::binds, 1);
    EXPECT_NE(Load<NoFunction>().error.find(kNoFunction), std::string::npos) << Load<NoFunction>().error;
}
