// The pictures of the property window: bitmap files (material pictures with their attribute
// trailer among them), JPEG photos and GIF or other pictures, each turned into a 24-bit DIB
// (a 40-byte header and bottom-up rows of blue, green, red, each row filled to 4 bytes).
#pragma once

#include "platform/image/MaterialTrailer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

// The largest picture shown when the size check is on.
inline constexpr int kPropPictureMaxWidth = 1280;
inline constexpr int kPropPictureMaxHeight = 1024;

class CImage2
{
public:
    virtual ~CImage2() = default;

    // Loads a picture from bytes. Size check off: no size limit and the file's size field is
    // not compared. With a record the attribute trailer is read into it (photos when wanted)
    // and hasTrailer tells whether there was one. path: where other depths are loaded from.
    virtual bool LoadBitmapData(QByteArrayView data, bool noSizeCheck, bool makeBitmap,
                                platform::image::MaterialAttributes* record, bool photos, bool* hasTrailer,
                                const QString& path);
    virtual bool LoadFile(const QString& path, bool noSizeCheck, bool makeBitmap,
                          platform::image::MaterialAttributes* record, bool photos, bool* hasTrailer);

    QSize GetSize() const { return QSize(m_width, m_height); }
    const QByteArray& GetHeader() const { return m_header; }
    const QByteArray& GetBits() const { return m_bits; }
    // The loaded picture; null when nothing complete was loaded.
    QImage CreateBitmap() const;

protected:
    // The header checks of a bitmap file: signature, reserved words, a 40-byte uncompressed
    // header with a positive size, and (size check on) the size limit.
    bool CheckHeader(bool noSizeCheck, bool hasRecord);
    // Pair 0 from a decoded picture, as 24 bits.
    bool SetFromImage(const QImage& picture);
    void Clear();

    QByteArray m_data;
    QByteArray m_header, m_bits;
    int m_width = 0, m_height = 0;
};

// JPEG data (grayscale ones made 24-bit too).
class CJpeg2 : public CImage2
{
public:
    bool LoadBitmapData(QByteArrayView data, bool noSizeCheck, bool makeBitmap,
                        platform::image::MaterialAttributes* record, bool photos, bool* hasTrailer,
                        const QString& path) override;
    bool LoadFile(const QString& path, bool noSizeCheck, bool makeBitmap, platform::image::MaterialAttributes* record,
                  bool photos, bool* hasTrailer) override;
};

// GIF and any other picture format the platform's image reader knows.
class CGif2 : public CImage2
{
public:
    bool LoadBitmapData(QByteArrayView data, bool noSizeCheck, bool makeBitmap,
                        platform::image::MaterialAttributes* record, bool photos, bool* hasTrailer,
                        const QString& path) override;
    bool LoadFile(const QString& path, bool noSizeCheck, bool makeBitmap, platform::image::MaterialAttributes* record,
                  bool photos, bool* hasTrailer) override;
};

// A picture of JPEG, bitmap or GIF bytes by their signature (size check off); null for others.
QImage BitmapFromBytes(QByteArrayView data, const QString& path = QString());

// A picture fitted into a box keeping its proportions (as the thumbnail and the enlarged
// picture are drawn): the fitted size.
QSize FitToBox(QSize source, QSize box);
