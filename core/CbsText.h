// Lines of the CBS interchange text as the drawing objects write them: each
// line ends with CR LF and goes to the file as UTF-16 (little-endian, no
// byte-order mark, no terminator).
//
// A text value may hold line breaks (a text of several lines), which would cut
// its key's line and break the section apart. Values are therefore escaped:
// a backslash is written as "\\", CR as "\r" and LF as "\n"; the reading side
// turns these back. Any other character is written as it is.
#pragma once

#include <QString>

#include <cstdint>

class CFile;

// Writes the line and CR LF.
void WriteCbsLine(CFile& file, const QString& line);

// A colour as the CBS keys give it: "%02X%02X%02X" of red, green and blue.
QString FormatCbsColor(std::uint32_t rgb);

QString EscapeCbsValue(const QString& value);
// The inverse of EscapeCbsValue. A backslash before any other character, or
// at the end, is kept as it stands, so that values written before escaping
// came in read back unchanged unless they held one of the three sequences.
QString UnescapeCbsValue(const QString& value);
