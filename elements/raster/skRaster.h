// The underlay of a plan: one picture (scanned or photographed floor plan)
// drawn under the grid and the drawing objects, owned by the document and
// never in the primitive list. It keeps its pixels itself (rows top first,
// each padded to 4 bytes; packed in storage) with a placement that maps pixels
// to plan coordinates: an origin, a scale and a resolution per axis. The
// calibration operations change the pixels (turn, shear, resample, flip,
// tint) or the placement (scale by a measured length, place).
//
// Pixels of 1, 4 and 8 bits are palette indexes; 16-bit pixels are 5-5-5
// words, 24-bit ones blue, green, red and 32-bit ones blue, green, red and an
// unused byte (pictures with other bit fields are converted when taken).
#pragma once

#include "platform/classlib/Object.h"
#include "platform/gdi/Color.h"
#include "core/geometry/skPoint.h"
#include "platform/image/DibFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CArchive;
class CCompoundStorage;
class RasterSource;
struct skMatrix2D;
struct skRect;
struct ViewTransform;
namespace platform::gdi {
class DeviceContext;
}

// A pixel rectangle: left, top, right, bottom.
struct RasterRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int64_t Width() const { return std::int64_t(right) > left ? std::int64_t(right) - left : std::int64_t(left) - right; }
    std::int64_t Height() const { return std::int64_t(bottom) > top ? std::int64_t(bottom) - top : std::int64_t(top) - bottom; }
    friend bool operator==(const RasterRect&, const RasterRect&) = default;
};

// A visible plan rectangle: left, top, right, bottom with top the larger y.
struct PlanRect
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

class skRaster : public CObject
{
    TESSARO_DECLARE_SERIAL(skRaster)
public:
    using COLORREF = platform::gdi::COLORREF;
    using DC = platform::gdi::DeviceContext;

    // Resolution units: dots per inch (1 or 2), per centimetre, per metre.
    enum : std::int16_t { UnitInch = 1, UnitInch2 = 2, UnitCentimetre = 3, UnitMetre = 1000 };
    // The smallest scale a placement keeps.
    static constexpr double kMinScale = 0.0001;
    // The tint the load and scan commands give a new underlay.
    static constexpr COLORREF kDefaultTint = 0xC66666;

    skRaster() = default;
    skRaster(const skRaster&) = delete;
    skRaster& operator=(const skRaster&) = delete;
    ~skRaster() override = default;

    void Serialize(CArchive& ar) override;
    // Returns true; false when a stored underlay is damaged, which then leaves
    // the underlay as it was.
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    // Makes the picture in a BMP or DIB file (any other picture file is
    // decoded first) the underlay. False, with the message the failure calls
    // for, and the underlay as it was.
    bool LoadBitmapFile(const QString& path);
    // Takes a packed DIB (12-byte or info header, its table and rows); false,
    // the underlay as it was, for a picture that is compressed, top-down or
    // damaged.
    bool SetFromPackedDib(QByteArrayView dib);
    // Takes a scanned picture: a 40-byte header and, apart, its colour table
    // followed by its rows.
    bool SetFromDib(const platform::image::BITMAPINFOHEADER& header, QByteArrayView tableAndBits);
    void Clear();
    bool HasPicture() const { return !m_bits.isEmpty(); }

    bool Draw(const PlanRect& visible, const ViewTransform& view, DC& dc);
    // The plan rectangle of the picture (minimum x, minimum y, maximum x, maximum y).
    skRect GetBounds() const;
    bool SetPlacement(double x, double y, double scale);
    // Multiplies the scale by wanted / measured and moves the point so that
    // it stays on the same pixel; nothing for a measured length below 0.0001.
    void ScaleBy(double measured, double wanted, skPoint* point);
    // The calibration resamplings; false without a picture or when memory
    // runs out, which leaves the underlay as it was.
    bool Rotate(skPoint* point, double degrees);
    bool Shear(double degrees);
    bool ScaleImage(double sx, double sy);
    void FlipHorizontal();
    void FlipVertical();
    // Tints the picture: its darkest colour takes the colour's luminance,
    // white stays white, every colour takes its hue and saturation. With
    // whiten set the lightest colours become white.
    void Colorize(COLORREF colour);
    void Colorize(COLORREF colour, bool whiten);

    // Fields, in declared order.
    std::int16_t m_bitCount = 0;
    std::int16_t m_resolutionUnit = 0;
    double m_resolutionX = 0.0;
    double m_resolutionY = 0.0;
    std::uint32_t m_colorCount = 0;
    QByteArray m_displayHeader; // 40-byte header and colorCount entries
    std::uint32_t m_sourceSize = 0;
    QByteArray m_sourceBits; // the pixels before the last resampling
    RasterRect m_sourceRect;
    std::uint32_t m_bitsSize = 0;
    QByteArray m_bits;
    RasterRect m_rect;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_scale = 0.0;
    double m_pixelsPerMetreX = 0.0;
    double m_pixelsPerMetreY = 0.0;
    std::vector<platform::image::PALETTEENTRY> m_palette; // colorCount entries, or none

    // Bytes of one row of a picture this wide.
    std::uint64_t Stride(std::int64_t width) const;
    // The pixel value at a column of a row, and writing one (see the header comment).
    std::uint32_t GetPixel(const std::uint8_t* row, std::int64_t x) const;
    void SetPixel(std::uint8_t* row, std::int64_t x, std::uint32_t value) const;
    // The value new pixels outside the source take: the lightest palette
    // entry, or white.
    std::uint32_t GetBackgroundValue() const;

    // The plan mapping of pixel columns and rows, for a rectangle of height h.
    double PixelToPlanX(double px) const;
    double PixelToPlanY(double py, double h) const;
    double PlanToPixelX(double x) const;
    double PlanToPixelY(double y, double h) const;

private:
    // Takes every field of the other underlay, which is left empty; how a
    // picture built apart (taken, loaded) replaces the old one whole.
    void TakeOver(skRaster& other);
    // Whether the fields describe a picture the pixel routines can work on:
    // a known bit count, a size a picture may have, rows for every pixel,
    // the palette and display header its bit count needs, and a usable placement.
    bool IsConsistent() const;
    bool BuildDisplayHeader();
    // The stored field sequence (version 2, pixels packed), and reading one:
    // version-1 archives carry the source bytes; false for one cut short or
    // whose pixels do not fit their description, which leaves the underlay as it was.
    QByteArray StoredBytes() const;
    bool ReadStored(RasterSource& in, bool archive);
    // The picture as the drawing context takes it, made when first drawn
    // after a change of pixels or palette.
    const QImage& DisplayImage();
    void PixelsChanged() { m_displayImage = QImage(); }
    // Resampling: the new pixel rectangle of a plan rectangle, and the
    // taking over of new rows (the old ones become the source).
    RasterRect PixelRectOf(double left, double top, double right, double bottom) const;
    RasterRect EnclosingPixelRect(const std::array<skPoint, 4>& corners) const;
    // The corners of a source pixel rectangle in the plan (top-left, top-right,
    // bottom-right, bottom-left).
    std::array<skPoint, 4> SourcePlanCorners(const RasterRect& source) const;
    // The shear and the rescale: new rows of the rectangle, each pixel taken
    // through the inverse of the plan mapping, the rectangle then put with its
    // lower-left corner on the pixel of plan (0, 0).
    bool ResampleToOrigin(RasterRect rect, const skMatrix2D& inverse);
    bool TakeResampled(QByteArray&& source, const RasterRect& sourceRect, QByteArray&& bits, const RasterRect& rect);

    QImage m_displayImage;
};
