// Reals that come from outside (files, the clipboard, other programs) turned into integers.
// A plain conversion of NaN, an infinity or a value beyond the integer's range is undefined;
// these give no value instead, or the caller's fallback, so every reader decides what a value
// that does not fit means for it.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace platform::numeric {

// The whole part of `value` (towards zero), when it is a number that I can hold.
template <std::integral I, std::floating_point F>
std::optional<I> Truncated(F value)
{
    // 2^digits is exact in every floating type, and it is the first whole value past I's top;
    // a signed type's bottom is its negative.
    const long double top = std::ldexp(1.0L, std::numeric_limits<I>::digits);
    const long double bottom = std::numeric_limits<I>::is_signed ? -top : 0.0L;
    const long double whole = std::trunc(static_cast<long double>(value));
    if (!(whole >= bottom && whole < top))  // false for NaN too
        return std::nullopt;
    return static_cast<I>(whole);
}

// The nearest whole value, halves away from zero (as lround), when I can hold it.
template <std::integral I, std::floating_point F>
std::optional<I> Rounded(F value)
{
    return Truncated<I>(std::round(static_cast<long double>(value)));
}

template <std::integral I, std::floating_point F>
I TruncatedOr(F value, I fallback)
{
    return Truncated<I>(value).value_or(fallback);
}

template <std::integral I, std::floating_point F>
I RoundedOr(F value, I fallback)
{
    return Rounded<I>(value).value_or(fallback);
}

// The whole part held to I's range: NaN gives the fallback, a value beyond the range the
// nearest end of it.
template <std::integral I, std::floating_point F>
I TruncatedClamped(F value, I fallback)
{
    if (std::isnan(value))
        return fallback;
    if (const std::optional<I> whole = Truncated<I>(value))
        return *whole;
    return value < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

} // namespace platform::numeric
