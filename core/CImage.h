// Containers of device-independent bitmaps: CImage keeps up to three planes,
// each a header block and a block of rows (the first plane is the picture),
// and builds a palette of a plane by octree quantisation; CDib2 takes over a
// packed DIB (a scanned page, as 24 bits) as its picture.
#pragma once

#include "platform/image/DibFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QWidget;

class CImage
{
public:
    static constexpr int kPlaneCount = 3;
    // The most entries MakePalette gives.
    static constexpr int kMaxPaletteEntries = 236;

    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Acquires a picture from a source; stage says how far it got. None here: 0.
    virtual int LoadFromSource(QWidget* source, int& stage);
    // The width and height set by a loader (0 x 0 until one does).
    virtual QSize GetSize() const;
    // The palette of plane 1, read as 24-bit rows, by octree quantisation:
    // at most 236 entries (blue, green, red, 0) in depth-first order; their
    // count, or 0 when the plane cannot be read.
    virtual int MakePalette(std::vector<platform::image::RGBQUAD>& colours);
    // A plane's rows and header; null for an empty plane or one outside 0 to 2.
    virtual std::uint8_t* GetBits(int plane);
    virtual std::uint8_t* GetHeader(int plane);
    // Makes the blocks the plane's (a plane outside 0 to 2 takes nothing).
    virtual void SetPlane(QByteArray header, QByteArray rows, int plane);
    virtual ~CImage();

    // Bytes in a plane's blocks (0 for an empty plane or one outside 0 to 2).
    qsizetype GetBitsSize(int plane) const;
    qsizetype GetHeaderSize(int plane) const;

    // The index of the first picture encoder whose MIME type equals the text
    // exactly, with its type in encoder; -1 when there is none.
    static int GetEncoderClsid(const QString& mimeType, std::uint32_t& encoder);

protected:
    std::array<QByteArray, kPlaneCount> m_rows;
    std::array<QByteArray, kPlaneCount> m_headers;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

class CDib2 : public CImage
{
public:
    // A page from the scanner, taken over as the picture. Stage 0: no source
    // manager; 1: it did not open; 2: nothing was acquired; 3: a page came.
    int LoadFromSource(QWidget* source, int& stage) override;
    // Takes over a packed DIB as plane 0: 24-bit rows as they are, any other
    // depth converted to 24 bits with its palette colours resolved. False for
    // an empty or unreadable block; when memory runs out the user is told and
    // the picture is left as it was.
    virtual bool SetFromGlobalDib(QByteArray dib);

    std::int32_t m_extra = 0;
};

// Loads a picture file (its type by content, else by extension), and writes
// it as a JPEG file. False, the target untouched, when the picture cannot be
// read or the file cannot be written.
bool SaveImageAsJpeg(const QString& sourcePath, const QString& targetPath);
