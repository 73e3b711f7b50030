// Paper codes as layouts and templates store them (the Windows paper size numbers: 9 is A4,
// 8 A3, 0 a custom size) and the page sizes they stand for.
#pragma once

#include <QPageSize>
#include <QSizeF>

namespace platform::print {

// The page size of a code; code 0, or a code without a standard size, is a custom size of
// the given millimetres (portrait: width the shorter side as given).
QPageSize PageSizeForCode(int code, const QSizeF& customMm);
// The code of a page size; 0 for a custom one.
int CodeForPageSize(const QPageSize& size);

} // namespace platform::print
