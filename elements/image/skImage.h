// The picture object of the plan: the complete bytes of a picture file placed
// as an axis-parallel rectangle of a width and height (whole plan units)
// around a centre. The picture is decoded from the bytes whenever the object
// is loaded, copied or given a new file, and is never stored. Geometric
// operations move the centre only (the scales also scale the size); the four
// corners are derived from centre and size, except that dragging a corner
// stretches the rectangle.
#pragma once

#include "core/skMappedPrimitive.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CxImage;

// The change several selected images take from the properties command.
struct skImageChange
{
    std::int32_t applyWidth = 0; // non-zero: apply width
    std::int32_t applyHeight = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class skImage : public skMappedPrimitive
{
    TESSARO_DECLARE_SERIAL(skImage)
public:
    static constexpr std::int32_t kDefaultSize = 480;
    // Plan units a decoded pixel takes.
    static constexpr std::int32_t kUnitsPerPixel = 5;

    skImage();
    // The input mode's image: layer and group owner as given (0 and 0).
    skImage(std::int32_t layer, std::int32_t group);
    // The picture is decoded again from the copied bytes; the size, centre and
    // corners are the source's.
    skImage(const skImage& other);
    ~skImage() override;

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;               // 25
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    void GetDrawRect(skRect& out) const override;                                       // 53
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;                                    // 59
    bool CrossesRect(const skRect& rect) const override;                                // 60
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void SetPointAt(int index, const skPoint& point) override;                          // 74
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                  // 168
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170

    // Slots 202 to 205: the size, set without touching the bounds.
    virtual void SetWidth(std::int32_t width);
    virtual void SetHeight(std::int32_t height);
    virtual std::int32_t GetWidth() const;
    virtual std::int32_t GetHeight() const;

    // Makes the file's bytes the picture. False, the image as it was, when the
    // file cannot be read (one of 4 GiB or more, or for which memory runs out,
    // is refused with a message); otherwise the result of CreatePicture.
    bool LoadFile(const QString& path);
    // Decodes the bytes by the (lower-cased) extension's picture type and
    // turns the rows so that the picture shows upright in the plan. False
    // without a path, bytes or picture type. Bytes that cannot be decoded give
    // an empty picture of 0 x 0 pixels (and so a size of 0) and a reason in
    // GetPictureError.
    bool CreatePicture();
    // Why the last decoding gave an empty picture; empty when it did not.
    QString GetPictureError() const;
    // The position after the last "." of the text, or its end without one.
    static qsizetype GetFileExtension(const QString& text);
    void ApplyAttrChange(const skImageChange& change);

    QByteArray m_data; // the picture file, byte for byte (its size is the stored dataSize)
    std::int32_t m_height = kDefaultSize;
    std::int32_t m_width = kDefaultSize;
    std::unique_ptr<CxImage> m_picture;
    QString m_extension;
    QString m_path;
    double m_x = 0.0;
    double m_y = 0.0;
    // 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    std::vector<skPoint> m_corners;

protected:
    void ApplyMap(const PlanMap& map) override;

private:
    // The corners rebuilt from centre and size when they are not the four
    // the object needs (a stored image may come without them).
    void EnsureCorners();
    // The corners after dragging corner index to the point.
    static void DragCorner(std::vector<skPoint>& corners, int index, const skPoint& point);
    // The corners mapped by the matrix when there is one.
    std::vector<skPoint> MappedCorners(const skMatrix2D* matrix) const;
    // The stored size and picture after a load: decoded again, the size read kept.
    void RestorePicture();
};
