// The head of a group part file (.q3p): the archive string "Corbel Parts", the
// version as a double and the byte offset of the preview picture, which runs
// from there to the end of the file. Files of version 3.0 and later carry the
// size of a compound-file image and the image between the head and the preview.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace GroupFileHead {

inline const QString kSignature = QStringLiteral("Corbel Parts");

struct Head
{
    double version = 0.0;
    qsizetype headEnd = 0;       // the first byte after the preview offset
    qsizetype previewOffset = 0; // checked: headEnd <= previewOffset <= the file's length
};

// The head of the bytes; none when they do not start with the signature, are too short
// for the version and offset, or name a preview offset outside the file.
std::optional<Head> Read(QByteArrayView bytes);
// Whether the bytes start with the signature (the rest may still be damaged).
bool HasSignature(QByteArrayView bytes);
// The preview picture of a file's bytes; empty when there is none or the head is damaged.
QByteArray Preview(QByteArrayView bytes);

} // namespace GroupFileHead
