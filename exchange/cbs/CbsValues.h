// The key lines and values of the CBS interchange text as the reader takes them.
#pragma once

#include "core/geometry/skPoint.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// True when the line, its leading blanks stripped, begins with the key (its "=" included) in
// any case; value receives the rest of the line as read.
bool MatchCbsKey(QStringView key, QString& value, QStringView line);

// Hexadecimal digits of either case; any other character counts as 0.
std::uint32_t ParseHexNumber(QStringView text);

// The leading integer or decimal number of a value, 0 when it has none; a number too large to
// be a coordinate reads as 0.
std::int32_t CbsInt(QStringView value);
double CbsReal(QStringView value);

// A colour "RRGGBB" as the Windows colour value (red in the low byte); false (and out left as
// it was) unless the value has exactly six characters.
bool CbsColor(QStringView value, std::uint32_t& out);

// "x,y": false (point unchanged) when the value begins with the comma; without a comma the
// number is y and x is 0.
bool CbsPoint(QStringView value, skPoint& out);

// The numbers of a comma-separated list, at most count of them: only as many as the value
// holds (a missing number between commas reads as 0).
std::vector<double> CbsNumbers(QStringView value, std::size_t count);

// A numbered key: the prefix, the number right-aligned in width with leading zeros, the suffix.
QString CbsNumberedKey(QStringView prefix, int number, int width, QStringView suffix);

// A value that held line breaks, as they are written (U+2028), with CR LF again.
QString CbsValueText(const QString& value);
