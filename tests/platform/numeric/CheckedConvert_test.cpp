// Reals from outside become integers only where they fit: NaN, the infinities and values past
// either end give no value, and the ends themselves still convert.
#include "platform/numeric/CheckedConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace platform::numeric;

namespace {
// NaN compares false with every number, so a test that only asks whether a value lies below or
// above the range would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(CheckedConvert, Int32TakesWhatFitsAndRefusesTheRest)
{
    struct Case
    {
        double value;
        // An empty optional means that the conversion must refuse the value.
        std::optional<std::int32_t> truncated, rounded;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Near the ends the two ways
    // part: -2147483648.9 truncates to the lowest int32 but would round to one below it.
    const Case cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {-0.7, 0, -1},
        {2147483647.0, 2147483647, 2147483647},
        {2147483647.6, 2147483647, std::nullopt},  // rounds past the top
        {2147483648.0, std::nullopt, std::nullopt},
        {-2147483648.0, -2147483648, -2147483648},
        {-2147483648.9, -2147483648, std::nullopt},
        {-2147483649.0, std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt},
        {-1e300, std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
        {-kInf, std::nullopt, std::nullopt},
        {kNaN, std::nullopt, std::nullopt},
        {1e-300, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Truncated<std::int32_t>(c.value), c.truncated) << c.value;
        EXPECT_EQ(Rounded<std::int32_t>(c.value), c.rounded) << c.value;
        // 77 is no expected result in the table, so getting it shows that the fallback was used.
        EXPECT_EQ(TruncatedOr<std::int32_t>(c.value, 77), c.truncated.value_or(77)) << c.value;
    }
}

TEST(CheckedConvert, OtherWidthsFloatsAndClampedEnds)
{
    EXPECT_EQ(Truncated<std::uint8_t>(255.9), 255);
    EXPECT_EQ(Truncated<std::uint8_t>(256.0), std::nullopt);
    EXPECT_EQ(Truncated<std::uint32_t>(-0.5), 0u);  // its whole part is 0
    EXPECT_EQ(Truncated<std::uint32_t>(-1.0), std::nullopt);
    // The largest int64, 2^63 - 1, has no double of its own and becomes 2^63 when converted, so a
    // check for "not above the maximum" would accept this value.
    EXPECT_EQ(Truncated<std::int64_t>(9223372036854775808.0), std::nullopt);  // 2^63
    EXPECT_EQ(Truncated<std::int64_t>(9223372036854774784.0), 9223372036854774784);  // the double below it
    // The lower end, -2^63, is an exact double and must convert.
    EXPECT_EQ(Truncated<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Truncated<int>(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(Truncated<int>(3.99f), 3);
    EXPECT_EQ(RoundedOr<int>(std::numeric_limits<float>::infinity(), -5), -5);

    // Clamping sends values past an end, infinities included, to that end; only NaN, which lies on
    // neither side, takes the fallback.
    EXPECT_EQ(TruncatedClamped<int>(1e300, 0), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncatedClamped<int>(-kInf, 0), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncatedClamped<int>(kNaN, 9), 9);
    EXPECT_EQ(TruncatedClamped<int>(-12.8, 0), -12);
}
