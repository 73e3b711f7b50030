// Numbers as the tables and dialogs show them: thousands separators, and the
// fewest decimals (0 to 3) that hold a value. Formatting and parsing are the
// same whatever the process locale.
#pragma once

#include <QString>

#include <cstdint>

// "%.*lf" of the value with "," between the groups of three digits of the
// integer part (never in the fraction), then the suffix; written into out.
void FormatNumberGrouped(QString& out, std::uint8_t decimals, double value, const QString& suffix);
// "%.0lf" of the value with thousands separators.
QString FormatIntegerGrouped(double value);

// The fewest decimals of 0 to 3 that show the value within 1e-6, then the
// suffix; written into out, which is returned.
QString& FormatNumberAuto(double value, QString& out, const QString& suffix = QString());
// The same rule without a suffix.
QString FormatNumberMinDecimals(double value);
// No decimals for a whole number, else one.
QString FormatNumberOneDecimal(double value);

// Reads a number typed into a dialog: leading blanks and tabs are skipped and
// trailing text is ignored ("12abc" is 12). True when the value is not 0 or the
// first character read is the digit 0, so "0" is a number and "abc", "" and
// "-0" are not. A value too large for a double is refused.
bool ParseDoubleText(const QString& text, double& value);
