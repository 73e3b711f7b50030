// Lists of numbers in the values of the catalogue data files, read as the platform's formatted
// scan reads "%lf,%lf,..." and "%d,%d,...": each number may have blanks before it, the comma
// must follow it at once, and the reading stops at the first mismatch.
#pragma once

#include <QStringView>

// Reads up to count numbers into out; the fields after a mismatch keep their values. The number
// of fields read.
int ScanDoubles(QStringView text, double* out, int count);
int ScanIntegers(QStringView text, int* out, int count);
