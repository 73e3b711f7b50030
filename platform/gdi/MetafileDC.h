// A drawing context that writes an enhanced metafile: each drawing call becomes the standard
// records (pens, brushes and fonts as objects, lines, polylines, polygons, rectangles,
// ellipses, arcs and pies, texts as EMR_EXTTEXTOUTW, pictures as EMR_STRETCHDIBITS, the clip
// region as EMR_EXTSELECTCLIPRGN) in device coordinates, so the metafile itself needs no
// mapping. The header's bounds cover what was drawn; its reference device is a 96-dpi screen.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform::gdi {

class MetafileDC : public DeviceContext
{
public:
    // The description as the header carries it: the two parts, each followed by a zero
    // character, and a closing zero ("Corbel\0plan.emf\0\0").
    explicit MetafileDC(const QString& application, const QString& picture);

    // Ends the metafile: the header completed, EMR_EOF appended. The context records nothing
    // afterwards; a second call answers the same bytes.
    QByteArray Close();
    // What was drawn, in device units, right and bottom inclusive; (0, 0, -1, -1) for nothing.
    Rect Bounds() const;

protected:
    void Render(const DrawCall& call) override;

private:
    struct Record;
    void Emit(const Record& record);
    void SyncState(bool pen, bool brush, bool font);
    void SyncClip();
    void SyncValue(std::optional<std::uint32_t>& emitted, std::uint32_t value, std::uint32_t type);
    void WritePen(const Pen& pen);
    void WriteBrush(const Brush& brush);
    void WriteFont();
    void WriteText(const DrawCall& call);
    void WriteImage(const DrawCall& call);
    void Include(const QPointF& device);
    void IncludeRect(const Rect& device);
    Point Device(const Point& logical) const;
    Rect DeviceBox(const Rect& logical) const;

    QByteArray m_bytes;
    std::uint32_t m_records = 0;
    bool m_closed = false;
    bool m_drawn = false;
    Rect m_bounds;
    // What the records have set, so that each change is written once.
    std::optional<Pen> m_pen;
    std::optional<Brush> m_brush;
    std::optional<Font> m_font;
    int m_penSlot = 0, m_brushSlot = 0, m_fontSlot = 0;
    std::optional<std::uint32_t> m_bkMode, m_bkColor, m_textColor, m_textAlign, m_rop2, m_polyFill;
    bool m_clipped = false;
    Region m_clip;
};

} // namespace platform::gdi
