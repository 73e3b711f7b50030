// A cached cast gives what dynamic_cast gives, for every class and every place an object is seen
// from.
#include <gtest/gtest.h>

#include <thread>

#include "platform/classlib/CachedCast.h"

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Other {
    virtual ~Other() = default;
    int other = 0;
};
struct Wanted {
    virtual ~Wanted() = default;
    int wanted = 0;
};
// The wanted interface first, last, or not at all; and a class with two Base subobjects, which
// lie at two places in it.
struct WantedFirst : Wanted, Base {};
struct WantedLast : Base, Other, Wanted {};
struct NotWanted : Base, Other {};
struct Left : Base {};
struct Right : Base, Wanted {};
struct Both : Left, Right {};

} // namespace

TEST(CachedCast, GivesWhatDynamicCastGives)
{
    WantedFirst first;
    WantedLast last;
    NotWanted none;
    Both both;
    Base* const objects[] = {&first, &last, &none, static_cast<Left*>(&both), static_cast<Right*>(&both)};
    // Twice: worked out, then looked up.
    for (int round = 0; round < 2; ++round) {
        for (Base* object : objects) {
            EXPECT_EQ(CachedCast<Wanted>(object), dynamic_cast<Wanted*>(object));
            EXPECT_EQ(CachedCast<Other>(object), dynamic_cast<Other*>(object));
        }
    }
    EXPECT_EQ(CachedCast<Wanted>(static_cast<Base*>(nullptr)), nullptr);
    EXPECT_NE(CachedCast<Wanted>(objects[1]), nullptr);
    // Seen from either of its Base subobjects, a Both gives its one Wanted.
    EXPECT_EQ(CachedCast<Wanted>(objects[3]), static_cast<Wanted*>(&both));
    EXPECT_EQ(CachedCast<Wanted>(objects[4]), static_cast<Wanted*>(&both));
}

TEST(CachedCast, EachThreadWorksItsOwnOut)
{
    WantedLast last;
    Base* const object = &last;
    Wanted* here = CachedCast<Wanted>(object);
    Wanted* there = nullptr;
    std::thread([&] { there = CachedCast<Wanted>(object); }).join();
    EXPECT_EQ(here, dynamic_cast<Wanted*>(object));
    EXPECT_EQ(there, here);
}
