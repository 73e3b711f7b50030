// Binary DXF: the groups of a DXF file as a group code and a typed value (texts
// ended by a zero byte, little-endian integers and doubles, counted byte chunks)
// after a 22-byte sentinel. The reader turns them into the text form, so that
// one parser serves both forms and the text is decoded by the same rules.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether the bytes begin with the binary DXF sentinel.
bool IsBinaryDxf(const QByteArray& bytes);

// The groups of a binary DXF file as DXF text, one line for the code and one for
// the value, up to the EOF record. A file cut inside a group gives the whole groups
// before it, and the reader, finding no EOF, reports the cut as it does for a text
// cut between two groups. Empty with a message when the text would grow past
// maxTextBytes.
std::optional<QByteArray> BinaryDxfToText(const QByteArray& bytes, qint64 maxTextBytes, QString& error);
