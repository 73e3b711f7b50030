// The document's sheet of paper and its drawing frame: paper size and
// orientation, margins, where the paper lies on the plan, how it is outlined,
// and the frame objects (title block, border) laid out at the layout scale
// (1:100) and shown at the drawing scale by scaling them about their centre.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "document/DocumentSettings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class CArchive;
class CCompoundStorage;
class skPrimitiveList;
struct ViewTransform;

namespace platform::gdi {
class DeviceContext;
struct Rect;
}

class skPaper
{
public:
    static constexpr double kLayoutScale = 100.0;
    static constexpr std::int32_t kFrameLayer = 1;
    // The first field of a frame's stored form and of a frame file.
    static inline const QString kSignature = QStringLiteral("Corbel Parts");
    // Parts of the paper that Draw paints.
    enum DrawPart : int { DrawOutline = 1, DrawPrintable = 2, DrawFill = 4, DrawFrameObjects = 8 };

    skPaper();
    virtual ~skPaper();
    skPaper(const skPaper&) = delete;
    skPaper& operator=(const skPaper&) = delete;

    // Storage "Paper" with its stream "Paper": signature, version, frame
    // offset and the frame objects. Reading succeeds without the storage; a
    // wrong signature fails (string 38420).
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save);

    // The frame body of the older archive: signature, version, offsets and the frame list. A
    // refused or damaged body (thrown) leaves the frame as it was.
    void SerializeFrame(CArchive& ar);

    // Drawing-frame template files: signature, version, and the storage "Paper" as a compound
    // image. Saving replaces the file only once it is complete; loading refuses a file that is
    // not a template or is damaged (string 38420) and then leaves the frame as it was.
    bool SaveFrameFile(const QString& path);
    bool LoadFrameFile(const QString& path);
    bool LoadFrameBytes(const QByteArray& bytes);
    // The bytes of a template file of the frame.
    QByteArray FrameFileBytes();

    // Number of frame objects counted; the centre only when there is one.
    int GetFrameCenter(skPoint& centre) const;
    int GetFrameRectAtScale(double scale, skRect& rect) const;
    // The first corner of the frame's rectangle at a scale.
    int GetFrameCornerAtScale(double scale, skPoint& corner) const;
    void StoreFrameOffset(double scale);
    // The paper on the plan at the scale: the origin is its lower-left corner at the drawing
    // scale, the same rectangle the view outlines and printing prints.
    void GetPaperRect(double scale, skRect& rect) const;
    void GetPaperCenter(double scale, skPoint& centre) const;
    // The printable area centred on a point, on the frame's centre, or on a rectangle's centre.
    void CenterAt(double scale, const skPoint& point);
    int CenterOnFrame(double scale);
    // Moves the frame's centre to the point and the paper with it.
    int MoveFrameTo(double scale, const skPoint& point);
    // A paper stored where the frame, shown at the scale, does not lie on it (a layout whose
    // paper was placed by other rules) is centred on the frame: 1 when it was moved.
    int KeepFrameOnPaper(double scale);
    void CenterInRect(double width, double height, double left, double bottom, double scale);
    // Places the paper on an area: around the frame where it is (keepFrame), or with the frame
    // moved to the area's centre and the paper where the frame offset puts it.
    void PlaceAt(bool keepFrame, double width, double height, double left, double bottom, double scale);
    // The printable centre offset from the paper's lower-left corner, paper millimetres.
    skPoint PrintableCentreOffset() const;
    // Takes the drawing frame out of a list: copies of its live frame-layer
    // objects, rescaled to the layout scale; the number found (0: only the offset is stored again).
    int SetScale(const skPrimitiveList& list, double scale);
    // The reverse of SetScale: copies of the frame objects appended to the list on the frame
    // layer (selected when asked, the first as primary), then the list's frame-layer objects
    // scaled to the scale about the frame's centre. The number copied.
    int CopyFrameInto(skPrimitiveList& list, bool select, double scale) const;

    // Paints the parts of the mask at the drawing scale: the outside of the paper within the
    // client rectangle (device pixels; none: no fill), the outlines while the paper is shown,
    // and the frame objects scaled about their centre.
    void Draw(const ViewTransform& view, platform::gdi::DeviceContext& dc, const platform::gdi::Rect* client,
              int mask, const skRect& visible, std::int32_t currentLayer, bool dim, double scale) const;
    // The frame objects as drag feedback, scaled to the scale and displaced by the offset.
    void DrawFrame(const ViewTransform& view, platform::gdi::DeviceContext& dc, std::int32_t currentLayer,
                   const skPoint& offset, double scale) const;

    // The sheet a layout takes when its file gives none it can use: A4 landscape, 10 mm margins.
    void SetDefaultSheet();

    // Deletes every frame object.
    void ClearFrame();
    bool HasFrame() const;

    skPrimitiveList& Frame() { return *m_frame; }
    const skPrimitiveList& Frame() const { return *m_frame; }

    std::int32_t m_paperType = 9;
    std::int32_t m_portrait = 0;
    double m_marginLeft = 10.0;
    double m_marginTop = 10.0;
    double m_marginRight = 10.0;
    double m_marginBottom = 10.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_width = 297.0;
    double m_height = 210.0;
    std::int32_t m_shown = 0;
    std::int32_t m_outlineFlag = 0;
    std::int32_t m_paperPenStyle = 0;  // solid
    std::int32_t m_marginPenStyle = 3; // dash-dot
    COLORREF m_paperColor = RGB(0, 128, 0);
    COLORREF m_marginColor = RGB(0, 128, 0);
    COLORREF m_outsideColor = RGB(255, 255, 255);
    double m_layoutScale = kLayoutScale;
    double m_frameOffsetX = 0.0;
    double m_frameOffsetY = 0.0;
    std::int32_t m_frameTaken = 0;
    std::int32_t m_frameLoaded = 0; // the document's paper flag: the frame was stored with the layout

private:
    // Reads a template's bytes into this paper (a fresh one): false when they are refused;
    // frameRead tells whether the file held a frame (an early file holds none).
    bool ReadFrameBytes(const QByteArray& bytes, bool& frameRead);
    // A frame read whole takes the place of the paper's, with its offsets.
    void AdoptFrame(std::unique_ptr<skPrimitiveList> frame, double offsetX, double offsetY);

    std::unique_ptr<skPrimitiveList> m_frame;
};
