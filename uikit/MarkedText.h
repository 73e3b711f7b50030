// Texts marked with backslashes, as the parts catalogue marks its folder names.
#pragma once

#include <QString>

// Splits a guide text marked with backslashes ("\1ab\2cd\3ef\") into its three parts: each
// backslash (with the digits right after it) starts the next part, a fourth ends the scan, and a
// part counts only when another backslash follows it.
void SplitMarkedText(const QString& text, QString& first, QString& second, QString& third);
