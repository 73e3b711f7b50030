// Enhanced metafiles as stored previews: one that shows a picture (the header with its
// description, one StretchDIBits record of the picture as a 24-bit DIB, the end record), and
// the checked reading of any stored one, drawn through libemf2svg's SVG.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace platform::gdi {

// The description this program gives its metafiles: "Corbel", a zero, the name, two zeros.
QString MetafileDescription(const QString& name);

// The metafile of the picture, placed at (0, 0) in pixels of a 96 dpi reference device.
QByteArray EnhMetaFileOfPicture(const QImage& picture, const QString& description);

// The bounds the header gives (inclusive device units) when the bytes are a whole metafile: the
// header's signature and size, every record's size within the bytes, ending with the end record.
std::optional<QRect> EnhMetaFileBounds(QByteArrayView bytes);

// The metafile drawn into a picture of the size (white behind it); a null picture when the
// bytes are no whole metafile or cannot be drawn (libemf2svg, opened on the first drawing, missing
// included).
QImage RenderEnhMetaFile(QByteArrayView bytes, QSize size);

} // namespace platform::gdi
