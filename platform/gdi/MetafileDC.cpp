/*
 * Records drawing calls as an enhanced metafile in memory. For a drawing call, Render first writes
 * the state it depends on where that differs from what the file already holds, then appends the
 * drawing record with coordinates mapped to device units. The last written pen, brush, font, clip
 * and attributes are remembered for that comparison. Drawing also widens the bounds, which Close
 * puts into the header along with the length, record count and handle count. The constructor emits
 * that header first; after Close, further drawing is dropped.
 */
#include "platform/gdi/MetafileDC.h"

#include "platform/gdi/EmfRecords.h"

#include <QFontMetrics>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform::gdi {

namespace {

// No type here sets a mapping, because coordinates, pen widths and font heights are written in
// device units.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};

constexpr std::uint32_t kVersion = 0x10000;
constexpr std::uint32_t kGraphicsCompatible = 1;
constexpr std::uint32_t kRgnCopy = 5;
// Object slots: two per kind, used in turn, so the new object is selected before the old one
// is deleted. Slot 0 is the metafile's own.
constexpr int kPenSlots = 1, kBrushSlots = 3, kFontSlots = 5, kHandles = 7;
// The reference device: a 96-dpi screen of 1920 x 1080 pixels.
constexpr std::int32_t kDeviceWidth = 1920, kDeviceHeight = 1080;
// At 96 dpi, 1920 pixels are 508 mm and 1080 are 285.75 mm, rounded to 286.
constexpr std::int32_t kDeviceWidthMm = 508, kDeviceHeightMm = 286;
constexpr int kFaceNameChars = 32;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double value) { return TruncToInt(std::round(value)); }

// UTF-16 little-endian code units, without a terminator.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text.utf16()[i], bytes.data() + 2 * i);
    return bytes;
}

} // namespace

// One record under construction. The type and a zero size come first, the appenders return the
// record so that fields chain in file order, and Emit fills in the size. Each appender leaves the
// length a multiple of four.
struct MetafileDC::Record
{
    explicit Record(std::uint32_t type) { U32(type).U32(0); }
    Record& U32(std::uint32_t value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        data.append(bytes, 4);
        return *this;
    }
    Record& I32(std::int32_t value) { return U32(std::uint32_t(value)); }
    Record& F32(float value)
    {
        // Copies the float's bit pattern, so that U32 can write it in the file's byte order.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }
    Record& Pt(const Point& p) { return I32(p.x).I32(p.y); }
    // A rectangle as RECTL, right and bottom inclusive.
    Record& Box(const Rect& r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    Record& Bytes(QByteArrayView bytes)
    {
        data.append(bytes);
        // The data before these bytes ended on a multiple of four, so padding the whole record
        // pads just them.
        while (data.size() % 4)
            data.append('\0');
        return *this;
    }
    QByteArray data;
};

MetafileDC::MetafileDC(const QString& application, const QString& picture)
{
    const QString description = application + QChar(0) + picture + QChar(0) + QChar(0);
    Record header(EMR_HEADER);
    // Thirteen fields cover offsets 8 to 59, which puts the description's length at 60.
    for (int i = 0; i < 13; ++i) // bounds to the handle count, filled in by Close
        header.U32(0);
    header.U32(std::uint32_t(description.size())).U32(emf::kHeaderSize).U32(0);
    header.I32(kDeviceWidth).I32(kDeviceHeight).I32(kDeviceWidthMm).I32(kDeviceHeightMm);
    header.U32(0).U32(0).U32(0); // no pixel format, no OpenGL records
    header.I32(kDeviceWidthMm * 1000).I32(kDeviceHeightMm * 1000);
    header.Bytes(Utf16Le(description));
    Emit(header);
}

// Appends a copy of the record with its length set at offset 4, and counts it for the header. Once
// closed it does nothing, so the finished bytes stay unchanged.
void MetafileDC::Emit(const Record& record)
{
    if (m_closed)
        return;
    QByteArray data = record.data;
    qToLittleEndian(std::uint32_t(data.size()), data.data() + 4);
    m_bytes += data;
    ++m_records;
}

Rect MetafileDC::Bounds() const
{
    // With nothing drawn, right and bottom lie one below left and top, the empty form of an
    // inclusive rectangle.
    return m_drawn ? m_bounds : Rect{0, 0, -1, -1};
}

// Finishes the file and returns it; a later call returns the same bytes.
QByteArray MetafileDC::Close()
{
    if (m_closed)
        return m_bytes;
    Record eof(EMR_EOF);
    eof.U32(0).U32(16).U32(20); // no palette; the offset counts from the record's start; its size
    // The end record goes out before m_closed is set, since Emit drops records afterwards, and
    // before the length and the count are stored.
    Emit(eof);
    m_closed = true;
    const Rect bounds = Bounds();
    // Taken after the last append, which may move the buffer.
    char* h = m_bytes.data();
    const auto put = [h](int offset, std::uint32_t value) { qToLittleEndian(value, h + offset); };
    put(8, std::uint32_t(bounds.left));
    put(12, std::uint32_t(bounds.top));
    put(16, std::uint32_t(bounds.right));
    put(20, std::uint32_t(bounds.bottom));
    // The frame in hundredths of a millimetre on the reference device.
    const double mmX = 100.0 * kDeviceWidthMm / kDeviceWidth, mmY = 100.0 * kDeviceHeightMm / kDeviceHeight;
    // A right edge of 99 gives 99 * 26.458, rounded to 2619.
    put(24, std::uint32_t(Round(bounds.left * mmX)));
    put(28, std::uint32_t(Round(bounds.top * mmY)));
    put(32, std::uint32_t(Round(bounds.right * mmX)));
    put(36, std::uint32_t(Round(bounds.bottom * mmY)));
    put(40, emf::kSignature);
    put(44, kVersion);
    put(48, std::uint32_t(m_bytes.size()));
    put(52, m_records);
    // The handle count is 16 bits wide; the two reserved bytes behind it keep their zeros. Seven
    // covers slot 0 and slots 1 to 6.
    qToLittleEndian(std::uint16_t(kHandles), h + 56);
    return m_bytes;
}

Point MetafileDC::Device(const Point& logical) const
{
    const QPointF d = ToDevice(logical);
    return {Round(d.x()), Round(d.y())};
}

Rect MetafileDC::DeviceBox(const Rect& logical) const
{
    const Point a = Device({logical.left, logical.top});
    const Point b = Device({logical.right, logical.bottom});
    // A negative scale puts the second corner left of or above the first, so the corners are put
    // in order again.
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

void MetafileDC::Include(const QPointF& device)
{
    const int x = Round(device.x()), y = Round(device.y());
    // The first point replaces the initial rectangle; merging with it would pull in a place where
    // nothing was drawn.
    if (!m_drawn) {
        m_bounds = {x, y, x, y};
        m_drawn = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, x);
    m_bounds.top = std::min(m_bounds.top, y);
    m_bounds.right = std::max(m_bounds.right, x);
    m_bounds.bottom = std::max(m_bounds.bottom, y);
}

void MetafileDC::IncludeRect(const Rect& device)
{
    Include(QPointF(device.left, device.top));
    Include(QPointF(device.right, device.bottom));
}

// Writes a one-value state record when the value differs from the last one written. An empty
// optional equals no value, so the first use writes.
void MetafileDC::SyncValue(std::optional<std::uint32_t>& emitted, std::uint32_t value, std::uint32_t type)
{
    if (emitted == value)
        return;
    emitted = value;
    Emit(Record(type).U32(value));
}

// Makes this the metafile's current pen unless it already is. The slot goes from 0 to 1 at first,
// then alternates between 1 and 2.
void MetafileDC::WritePen(const Pen& pen)
{
    if (m_pen == pen)
        return;
    const int old = m_penSlot;
    m_penSlot = old == kPenSlots ? kPenSlots + 1 : kPenSlots;
    // The pen record has no field for a custom dash pattern, so a pattern of two or more entries
    // becomes a plain dash and a shorter one a solid line.
    int kind = pen.Kind();
    if (kind == PS_USERSTYLE)
        kind = pen.userStyle.size() > 1 ? PS_DASH : PS_SOLID;
    // Width 0 stays 0. Other widths are scaled but keep at least 1: width 2 at a scale of 0.2
    // would round to 0 and is written as 1.
    const int width = pen.width == 0 ? 0 : std::max(1, Round(pen.width * std::fabs(ScaleX())));
    Emit(Record(EMR_CREATEPEN).U32(std::uint32_t(m_penSlot)).U32(std::uint32_t(kind)).I32(width).I32(0).U32(pen.color & 0xFFFFFF));
    Emit(Record(EMR_SELECTOBJECT).U32(std::uint32_t(m_penSlot)));
    // Slot 0 means that no pen was written before, so there is nothing to delete.
    if (old)
        Emit(Record(EMR_DELETEOBJECT).U32(std::uint32_t(old)));
    m_pen = pen;
}

// Works as WritePen does, alternating between slots 3 and 4.
void MetafileDC::WriteBrush(const Brush& brush)
{
    if (m_brush == brush)
        return;
    const int old = m_brushSlot;
    m_brushSlot = old == kBrushSlots ? kBrushSlots + 1 : kBrushSlots;
    Emit(Record(EMR_CREATEBRUSHINDIRECT)
             .U32(std::uint32_t(m_brushSlot))
             .U32(std::uint32_t(brush.style))
             .U32(brush.color & 0xFFFFFF)
             .U32(std::uint32_t(brush.hatch)));
    Emit(Record(EMR_SELECTOBJECT).U32(std::uint32_t(m_brushSlot)));
    if (old)
        Emit(Record(EMR_DELETEOBJECT).U32(std::uint32_t(old)));
    m_brush = brush;
}

void MetafileDC::WriteFont()
{
    const Font& font = State().font;
    if (m_font == font)
        return;
    const int old = m_fontSlot;
    m_fontSlot = old == kFontSlots ? kFontSlots + 1 : kFontSlots;
    // The records are in device units: the height scaled, the escapement turned as the mapping
    // turns the base line (the context's rule: from logical +x toward logical -y).
    const double theta = font.escapement / 10.0 / kDegreesPerRadian;
    // An escapement of 900 points to (0, -1) on the device and comes back as 900. With a negative
    // ScaleY it points to (0, 1), gives -900 and wraps to 2700.
    const double dx = std::cos(theta) * (ScaleX() < 0 ? -1 : 1);
    const double dy = -std::sin(theta) * (ScaleY() < 0 ? -1 : 1);
    int escapement = Round(std::atan2(-dy, dx) * kDegreesPerRadian * 10.0);
    if (escapement < 0)
        escapement += 3600;
    Record record(EMR_EXTCREATEFONTINDIRECTW);
    // The height keeps its sign, which tells cell height from em height. The 0 after it leaves the
    // character width to the font.
    record.U32(std::uint32_t(m_fontSlot))
        .I32(Round(font.height * std::fabs(ScaleY())))
        .I32(0)
        .I32(escapement)
        .I32(escapement)
        .I32(font.weight);
    // The last four bytes, for precision, quality and pitch, stay zero.
    QByteArray flags(8, '\0');
    flags[0] = char(font.italic);
    flags[1] = char(font.underline);
    flags[2] = char(font.strikeOut);
    flags[3] = char(font.charSet);
    record.Bytes(flags);
    // At most 31 units are kept, so the zero fill to 32 leaves a terminator.
    QByteArray face = Utf16Le(font.faceName.left(kFaceNameChars - 1));
    face.resize(kFaceNameChars * 2, '\0');
    record.Bytes(face);
    Emit(record);
    Emit(Record(EMR_SELECTOBJECT).U32(std::uint32_t(m_fontSlot)));
    if (old)
        Emit(Record(EMR_DELETEOBJECT).U32(std::uint32_t(old)));
    m_font = font;
}

void MetafileDC::SyncClip()
{
    const DcState& s = State();
    // Regions are compared only while both sides are clipped; without a clip, a leftover region
    // makes no difference.
    if (s.clipped == m_clipped && (!s.clipped || s.clip == m_clip))
        return;
    m_clipped = s.clipped;
    m_clip = s.clip;
    Record record(EMR_EXTSELECTCLIPRGN);
    if (!s.clipped) {
        record.U32(0).U32(kRgnCopy); // no region: the default clip again
        Emit(record);
        return;
    }
    const QRegion& region = s.clip.ToQRegion();
    const std::uint32_t count = std::uint32_t(region.rectCount());
    // A 32-byte region header plus 16 bytes per rectangle: two rectangles give 64. An empty clip
    // still writes the header, with a count of 0, and so stays distinct from no clip.
    record.U32(32 + 16 * count).U32(kRgnCopy);
    const Rect bounds = s.clip.Bounds();
    record.U32(32).U32(1).U32(count).U32(16 * count).I32(bounds.left).I32(bounds.top).I32(bounds.right).I32(bounds.bottom);
    // QRect's right and bottom are inclusive, those of region rectangles exclusive, hence the + 1.
    for (const QRect& r : region)
        record.I32(r.left()).I32(r.top()).I32(r.right() + 1).I32(r.bottom() + 1);
    Emit(record);
}

// Brings the file's state up to the context's before a drawing record. Clip, background and raster
// operation are checked on each call; the flags add what the drawing uses. The fill mode goes with
// the brush, text colour and alignment with the font.
void MetafileDC::SyncState(bool pen, bool brush, bool font)
{
    const DcState& s = State();
    SyncClip();
    SyncValue(m_bkMode, std::uint32_t(s.bkMode), EMR_SETBKMODE);
    SyncValue(m_bkColor, s.bkColor & 0xFFFFFF, EMR_SETBKCOLOR);
    SyncValue(m_rop2, std::uint32_t(s.rop2), EMR_SETROP2);
    if (pen)
        WritePen(s.pen);
    if (brush) {
        SyncValue(m_polyFill, std::uint32_t(s.polyFillMode), EMR_SETPOLYFILLMODE);
        WriteBrush(s.brush);
    }
    if (font) {
        SyncValue(m_textColor, s.textColor & 0xFFFFFF, EMR_SETTEXTCOLOR);
        SyncValue(m_textAlign, std::uint32_t(s.textAlign), EMR_SETTEXTALIGN);
        WriteFont();
    }
}

void MetafileDC::Render(const DrawCall& call)
{
    // Emit would drop the records anyway, but the bounds and the remembered state must not change
    // either.
    if (m_closed)
        return;
    switch (call.op) {
    // A move writes nothing, because LineTo carries its start point and writes its own move
    // record.
    case Op::MoveTo:
        break;
    case Op::LineTo: {
        SyncState(true, false, false);
        const Point a = Device(call.points[0]), b = Device(call.points[1]);
        Emit(Record(EMR_MOVETOEX).Pt(a));
        Emit(Record(EMR_LINETO).Pt(b));
        Include(QPointF(a.x, a.y));
        Include(QPointF(b.x, b.y));
        break;
    }
    case Op::Polyline:
    case Op::Polygon: {
        SyncState(true, call.op == Op::Polygon, false);
        Record record(call.op == Op::Polygon ? EMR_POLYGON : EMR_POLYLINE);
        Rect box;
        // The record holds the box ahead of the points, so all points are mapped before it is
        // written.
        std::vector<Point> points(std::size_t(call.count));
        for (int i = 0; i < call.count; ++i) {
            points[std::size_t(i)] = Device(call.points[i]);
            const Point& p = points[std::size_t(i)];
            box = i == 0 ? Rect{p.x, p.y, p.x, p.y}
                         : Rect{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                                std::max(box.bottom, p.y)};
        }
        record.Box(box).U32(std::uint32_t(call.count));
        for (const Point& p : points)
            record.Pt(p);
        Emit(record);
        IncludeRect(box);
        break;
    }
    case Op::Rectangle:
    case Op::Ellipse: {
        SyncState(true, true, false);
        const Rect box = DeviceBox(call.rect);
        Emit(Record(call.op == Op::Rectangle ? EMR_RECTANGLE : EMR_ELLIPSE).Box(box));
        IncludeRect(box);
        break;
    }
    case Op::Arc:
    case Op::Pie: {
        SyncState(true, call.op == Op::Pie, false);
        const Rect box = DeviceBox(call.rect);
        // No arc direction is recorded, so playback uses GDI's default, counter-clockwise, which
        // is the context's rule too.
        Emit(Record(call.op == Op::Pie ? EMR_PIE : EMR_ARC).Box(box).Pt(Device(call.points[0])).Pt(Device(call.points[1])));
        IncludeRect(box);
        break;
    }
    case Op::FillRect: {
        // A rectangle of the rectangle's own brush without an outline; without a pen GDI fills
        // one unit less on the right and bottom, which the records give back.
        SyncClip();
        // The fill ignores the selected pen, brush and raster operation. Its own go through the
        // remembered values, so the next call that needs the selected ones sees a difference and
        // writes them again.
        SyncValue(m_rop2, R2_COPYPEN, EMR_SETROP2);
        WritePen(Pen::Null());
        WriteBrush(*call.brush);
        Rect box = DeviceBox(call.rect);
        // A box from 10 to 20 is written as 10 to 21, while the bounds take the box as it is.
        Emit(Record(EMR_RECTANGLE).Box({box.left, box.top, box.right + 1, box.bottom + 1}));
        IncludeRect(box);
        break;
    }
    case Op::TextOut:
        WriteText(call);
        break;
    case Op::StretchImage:
        WriteImage(call);
        break;
    }
}

void MetafileDC::WriteText(const DrawCall& call)
{
    SyncState(false, false, true);
    const Point at = Device(call.points[0]);
    // The font has its device size, so widths and heights fit the record's device units.
    const QFontMetrics metrics(DeviceFont());
    const QString& text = call.text;
    const std::uint32_t count = std::uint32_t(text.size());
    constexpr std::uint32_t kFixed = 76; // the record up to the characters
    // Three characters take 6 bytes, padded to 8, so the advances start at 76 + 8 = 84.
    const std::uint32_t charBytes = (2 * count + 3) / 4 * 4;
    // Bounds: the text box turned about the reference point is within a circle of its diagonal.
    const int width = metrics.horizontalAdvance(text);
    // A width of 30 and a height of 40 reach 50 pixels to each side.
    const int reach = int(std::ceil(std::hypot(width, metrics.height())));
    const Rect box{at.x - reach, at.y - reach, at.x + reach, at.y + reach};
    Record record(EMR_EXTTEXTOUTW);
    record.Box(box).U32(kGraphicsCompatible).F32(0).F32(0);
    // Reference point, character count, offset of the characters, no options, an empty rectangle,
    // then the offset of the advances.
    record.Pt(at).U32(count).U32(kFixed).U32(0).Box({0, 0, -1, -1}).U32(kFixed + charBytes);
    record.Bytes(Utf16Le(text));
    // One advance per UTF-16 unit, to match the count above.
    for (const QChar c : text)
        record.U32(std::uint32_t(metrics.horizontalAdvance(c)));
    Emit(record);
    IncludeRect(box);
}

void MetafileDC::WriteImage(const DrawCall& call)
{
    if (!call.image || call.image->isNull())
        return;
    // Clipping is the only state needed here, since the record carries its own raster operation.
    SyncClip();
    // Cropping first lets the record start at source origin (0, 0) and stores just the pixels
    // shown. RGB32 makes each pixel a QRgb, as the loop below reads them.
    const QImage source = call.image
                              ->copy(call.source.left, call.source.top, call.source.Width(), call.source.Height())
                              .convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return;
    const Rect dest = DeviceBox(call.rect);
    // Rows are padded to four bytes: 5 pixels take 15 bytes and are stored in 16.
    const std::uint32_t stride = std::uint32_t((source.width() * 3 + 3) / 4 * 4);
    const std::uint32_t bitsSize = stride * std::uint32_t(source.height());
    constexpr std::uint32_t kFixed = 80, kInfo = 40;
    Record record(EMR_STRETCHDIBITS);
    record.Box(dest).I32(dest.left).I32(dest.top).I32(0).I32(0).I32(source.width()).I32(source.height());
    record.U32(kFixed).U32(kInfo).U32(kFixed + kInfo).U32(bitsSize);
    record.U32(0).U32(emf::kSrcCopy).I32(dest.Width()).I32(dest.Height());
    // A positive height declares the bottom row first, the order the loop below fills.
    record.U32(kInfo).I32(source.width()).I32(source.height()).U32(1 | (24u << 16)).U32(0).U32(bitsSize);
    record.U32(0).U32(0).U32(0).U32(0);
    QByteArray bits(qsizetype(bitsSize), '\0');
    for (int y = 0; y < source.height(); ++y) {
        // The image's top row goes to the end of the buffer: with 3 rows, y = 0 is written to row
        // 2.
        char* row = bits.data() + std::size_t(source.height() - 1 - y) * stride;
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            row[3 * x] = char(qBlue(pixels[x]));
            row[3 * x + 1] = char(qGreen(pixels[x]));
            row[3 * x + 2] = char(qRed(pixels[x]));
        }
    }
    record.Bytes(bits);
    Emit(record);
    IncludeRect(dest);
}

} // namespace platform::gdi
