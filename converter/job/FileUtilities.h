// File and picture helpers of the conversion and the dialogs.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;

// True when the path names a file or a folder.
bool FileExists(const QString& path);
// Removes the files directly in the folder, then the folder when it is empty by then;
// subfolders and files that cannot be removed stay, silently. Nothing for a path of two
// characters or fewer.
void DeleteFolderFiles(const QString& folder);
// The picture drawn at its natural size in the middle of the client rectangle, over a
// black-framed white area (left as it is when the picture cannot be read).
void DrawImageCentered(QPainter& painter, const QRect& client, const QString& path);
// The source as a 32-bit picture with alpha, written in the format of the target's
// extension: pure black pixels become the bytes b0 (blue), b1 (green), b2 (red), b3 (alpha)
// when `blackToColour`; a source with alpha keeps it; others are opaque. False when the
// source cannot be read or the target not written.
bool SaveImageWithAlpha(const QString& source, const QString& target, bool blackToColour = false, int b0 = 0,
                        int b1 = 0, int b2 = 0, int b3 = 0);
// Picture conversion: mode 1 fits the longer side into `width` (a picture that fits is kept),
// mode 2 scales to exactly width x height, other modes keep the size; format 1 writes a
// 24-bit BMP, any other the format of the target's extension. 1 on success, 0 otherwise.
int ConvertImageFile(const QString& source, const QString& target, int mode, int width, int height, int format);
