// Lines of the CBS interchange text as the drawing objects write them: each
// line ends with CR LF and goes to the file as UTF-16 (little-endian, no
// byte-order mark, no terminator); the CBS writer gives the file its encoding.
//
// Values are written as they stand (a backslash stays one backslash). A line
// break inside a value (a text of several lines) would cut its key's line, so
// it is written as U+2028, which the reader turns back into CR LF; the writer
// says what becomes of it in a file that cannot hold it.
#pragma once

#include <QString>

#include <cstdint>

class CFile;

// The character that stands for a line break inside a value.
inline constexpr char16_t kCbsLineBreak = u'\u2028';

// Writes the line and CR LF; CR LF, LF or CR inside the line become kCbsLineBreak.
void WriteCbsLine(CFile& file, const QString& line);

// A colour as the CBS keys give it: "%02X%02X%02X" of red, green and blue.
QString FormatCbsColor(std::uint32_t rgb);
