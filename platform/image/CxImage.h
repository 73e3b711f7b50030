// The picture class of the drawing objects: decodes a picture file held in
// memory by its type (BMP, JPEG, PNG, TIFF, MNG, JPEG 2000), encodes it again,
// answers its size, flips, turns, copies and greys it and draws it stretched
// onto a drawing context.
//
// Rows are kept as a DIB keeps them: row 0 is the bottom of the picture, and
// Draw2 puts row 0 at the logical y + cy edge of its rectangle. A picture
// drawn into a y-up mapping therefore shows upside down unless Flip was
// called after decoding (which the picture objects do).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace platform::gdi {
class DeviceContext;
}

class CxImage
{
public:
    // Picture types; 0 is no type.
    enum ImageType : std::uint32_t {
        CXIMAGE_FORMAT_UNKNOWN = 0,
        CXIMAGE_FORMAT_BMP = 1,
        CXIMAGE_FORMAT_JPG = 2,
        CXIMAGE_FORMAT_PNG = 3,
        CXIMAGE_FORMAT_TIF = 4,
        CXIMAGE_FORMAT_MNG = 5,
        CXIMAGE_FORMAT_JP2 = 6, // JP2 file
        CXIMAGE_FORMAT_J2K = 7, // bare JPEG 2000 codestream
    };

    struct EncoderInfo
    {
        QString mimeType;
        std::uint32_t type;
    };

    CxImage() = default;
    // Decodes the bytes as a picture of the type; bytes that cannot be
    // decoded leave an empty (invalid) picture of 0 x 0 pixels and an error text.
    CxImage(const std::uint8_t* buffer, std::size_t size, std::uint32_t type);
    CxImage(QByteArrayView bytes, std::uint32_t type);
    // A picture of these pixels, given top row first.
    explicit CxImage(const QImage& picture);

    // The type of a file extension (without the dot, any case); 0 for none.
    static std::uint32_t GetTypeIdFromName(QStringView extension);
    // The type whose signature the bytes begin with; 0 for none.
    static std::uint32_t GetTypeIdFromContent(QByteArrayView bytes);
    // The types this class writes, each with its MIME type, in a fixed order.
    static const std::vector<EncoderInfo>& GetEncoders();

    bool Decode(QByteArrayView bytes, std::uint32_t type);
    // The picture in a file of the type; false (and an error text) when it
    // cannot be written.
    bool Encode(QByteArray& out, std::uint32_t type);

    bool IsValid() const { return !m_rows.isNull(); }
    std::uint32_t GetWidth() const { return std::uint32_t(m_rows.width()); }
    std::uint32_t GetHeight() const { return std::uint32_t(m_rows.height()); }
    // The type last decoded, 0 when none.
    std::uint32_t GetType() const { return m_type; }
    const QString& GetLastError() const { return m_error; }
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }
    int GetJpegQuality() const { return m_jpegQuality; }

    // Reverses the order of the rows.
    bool Flip();
    // Quarter turns, as the picture is seen.
    bool RotateLeft();
    bool RotateRight();
    // Grey by luminance; a palette picture keeps its indexes and greys its
    // palette, alpha is kept.
    bool GrayScale();

    // Draws the whole picture into the logical rectangle from (x, y) to
    // (x + cx, y + cy): column 0 at x, row 0 at y + cy. False for an invalid
    // picture or an empty rectangle.
    bool Draw2(platform::gdi::DeviceContext& dc, int x, int y, int cx, int cy) const;

    // The pixels top row first (as the picture is seen).
    QImage GetPicture() const;

private:
    void SetRowsFromPicture(const QImage& topDown);

    QImage m_rows; // row 0 is the bottom row
    std::uint32_t m_type = CXIMAGE_FORMAT_UNKNOWN;
    int m_jpegQuality = 75;
    QString m_error;
};
