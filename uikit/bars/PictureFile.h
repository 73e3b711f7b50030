// Picture files of the bars and palettes: one loader that every bar, tab strip and palette uses,
// so that a missing or unreadable file is one null picture everywhere.
#pragma once

#include <QImage>
#include <QString>

// The picture in `path` (BMP, PNG or any format Qt reads); a null image when the file is missing
// or not a picture.
QImage LoadPictureFile(const QString& path);

// `folder` and `name` joined with one separator; stored names may use backslashes.
QString PicturePath(const QString& folder, const QString& name);

// Bitmap `id` of the current resource module; a null image when the module has none.
QImage LoadResourceBitmap(unsigned id);
