#pragma once

#include <QStringView>

#include <cstdint>

// Number parsing in the manner of wcstod, _wtof, _wtoi and wcstoul, the same
// whatever the process locale: blanks (space, tab, line ends, vertical tab, form
// feed) are skipped, then an optional sign and decimal digits are read. Hex forms,
// INF and NAN are refused: "0x1A" reads as 0 and stops at the x, "inf" reads nothing.
namespace platform::text {

struct ParsedDouble {
    double value = 0.0;
    qsizetype end = 0;       // index after the last character used; 0 when nothing was read
    bool outOfRange = false; // overflow gives +-HUGE_VAL, underflow 0 (wcstod's ERANGE)
};

// Digits, an optional point with more digits, and an exponent only when it has digits.
ParsedDouble parseDouble(QStringView text);

// _wtof: the value parseDouble finds, 0 when there is none.
double toDouble(QStringView text);

struct ParsedInteger {
    std::int64_t value = 0;
    qsizetype end = 0; // 0 when no digit was read
    bool outOfRange = false;
};

// wcstol with base 10 on 32 bits: out-of-range values are clamped to INT32_MIN or INT32_MAX.
ParsedInteger parseInt(QStringView text);

// _wtoi: the value parseInt finds, 0 when there is none.
int toInt(QStringView text);

// wcstoul with base 10 on 32 bits: a minus sign negates modulo 2^32, values above
// 0xFFFFFFFF give 0xFFFFFFFF and set outOfRange.
ParsedInteger parseUInt(QStringView text);

} // namespace platform::text
