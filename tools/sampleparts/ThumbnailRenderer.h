#pragma once
// Renders a part model into a small picture in software: flat-shaded triangles with a depth
// buffer, seen from the front right and above. The build has no display, so no OpenGL is
// used here.

#include "platform/m3d/M3dModel.h"

#include <QImage>
#include <QSize>

QImage renderThumbnail(const platform::m3d::M3dModel& model, QSize size);

// The picture as the BMP file that heads a part model file.
QByteArray thumbnailBmp(const QImage& image);
