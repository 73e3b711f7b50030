// The program's small data files (layer and type definitions, tab titles) read whole as text.
#pragma once

#include <QString>

#include <optional>

enum class TextDetection {
    ByteOrderMark,  // a UTF-16 or UTF-8 mark, else the ANSI code page
    Content,        // the mark or the bytes themselves tell UTF-16, UTF-8 or ANSI
};

// The file's text, or nothing when it cannot be opened or is larger than any data file can be.
std::optional<QString> ReadDataTextFile(const QString& path, TextDetection detection);
QString DecodeDataText(const QByteArray& bytes, TextDetection detection);
