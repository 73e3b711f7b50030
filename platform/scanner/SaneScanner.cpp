/*
 * Drives image scanners through the SANE C interface, whose functions are looked up at run time,
 * so a missing library ends in a failed result with a text for the user. Each settings query and
 * each scan opens the device for itself and closes it on return. A scan writes the wanted
 * settings, starts a frame, collects raw rows until the device reports the end, converts them to
 * 8-bit samples in a QImage and packs that as a DIB. Reading fills in just the settings a device
 * answers for, and writing passes over options it lacks. The session starts SANE and ends it, so
 * it has to outlive the calls made through it.
 */
#include "platform/scanner/SaneScanner.h"

#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"
#include "platform/image/PictureReasons.h"
#include "platform/dynload/Library.h"

#include <QImage>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstring>

namespace platform::scanner {

namespace {

// A SANE function called through Sane() has to be named in this list, from which the table is
// built.
#define TESSARO_SANE_FUNCTIONS(X)                                                                        \
    X(sane_init) X(sane_exit) X(sane_get_devices) X(sane_open) X(sane_close) X(sane_cancel)               \
    X(sane_get_option_descriptor) X(sane_control_option) X(sane_start) X(sane_get_parameters) X(sane_read)
TESSARO_DYNLOAD_TABLE(SaneFunctions, kSaneLibrary, TESSARO_SANE_FUNCTIONS)

// Called once SANE's library was found loaded (an open session, an opened device).
const SaneFunctions& Sane() { return *dynload::Functions<SaneFunctions>(); }

// What a SANE status means to the user (SANE's own texts are English).
QString StatusText(SANE_Status status)
{
    // Checked before the status: without the library an OpenDevice still holds its initial
    // SANE_STATUS_INVAL, which would otherwise read as a refused value.
    if (!dynload::Functions<SaneFunctions>())
        return QStringLiteral("イメージスキャナを扱うライブラリ %1 を読み込めません").arg(QString::fromLatin1(kSaneLibrary));
    switch (status) {
    case SANE_STATUS_UNSUPPORTED:
        return QStringLiteral("イメージスキャナがこの操作に対応していません");
    case SANE_STATUS_CANCELLED:
        return QStringLiteral("読み取りが取り消されました");
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("イメージスキャナは使用中です");
    case SANE_STATUS_INVAL:
        return QStringLiteral("イメージスキャナが指定を受け付けませんでした");
    case SANE_STATUS_EOF:
        return QStringLiteral("イメージスキャナから読み取るデータがありません");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("原稿が詰まりました");
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("原稿がありません");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("イメージスキャナのカバーが開いています");
    case SANE_STATUS_IO_ERROR:
        return QStringLiteral("イメージスキャナとの通信に失敗しました");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("イメージスキャナを扱うメモリが足りません");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("イメージスキャナを使う権限がありません");
    default:
        return QStringLiteral("イメージスキャナで原因の分からないエラーが起きました");
    }
}

ScanOutcome Failure(SANE_Status status)
{
    // A cancelled scan is kept apart from a failed one, so a caller can tell a deliberate stop
    // from an error.
    return {status == SANE_STATUS_CANCELLED ? ScanStatus::Cancelled : ScanStatus::Failed, StatusText(status)};
}

ScanOutcome Failure(const QString& reason) { return {ScanStatus::Failed, reason}; }

// An opened device, cancelled and closed however the scan ends.
class OpenDevice
{
public:
    explicit OpenDevice(const QString& name)
    {
        if (dynload::Functions<SaneFunctions>())
            m_status = Sane().sane_open(name.toUtf8().constData(), &m_handle);
    }
    ~OpenDevice()
    {
        // A handle exists only after a successful open. The cancel comes before the close because
        // SANE wants it to end a scan even when all data was read, and the handle is invalid once
        // closed.
        if (m_status == SANE_STATUS_GOOD) {
            Sane().sane_cancel(m_handle);
            Sane().sane_close(m_handle);
        }
    }
    // A copy would close the same handle a second time.
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    SANE_Status Status() const { return m_status; }
    SANE_Handle Handle() const { return m_handle; }

private:
    SANE_Handle m_handle = nullptr;
    // Stays like this when the library is absent, so Status() reports a failure and the destructor
    // makes no SANE call.
    SANE_Status m_status = SANE_STATUS_INVAL;
};

// The active option of a name; null when the device has none or has switched it off.
const SANE_Option_Descriptor* FindOption(SANE_Handle handle, const char* name, SANE_Int& number)
{
    // Option 0 holds the number of options.
    SANE_Int count = 0;
    // The count includes option 0 itself: a device answering 12 has the options 1 to 11 to search.
    if (Sane().sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return nullptr;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = Sane().sane_get_option_descriptor(handle, i);
        // Options may come without a name, which strcmp must not be given. An inactive match does
        // not end the search.
        if (option && option->name && std::strcmp(option->name, name) == 0 && SANE_OPTION_IS_ACTIVE(option->cap)) {
            // Written only on a match, so callers look at the returned pointer before using the
            // number. The descriptor belongs to SANE and must not be used after the device is
            // closed.
            number = i;
            return option;
        }
    }
    return nullptr;
}

bool IsNumber(const SANE_Option_Descriptor& option)
{
    // SANE number options can also be arrays. Insisting on one word keeps a value query from
    // writing past the single SANE_Word that callers pass.
    return (option.type == SANE_TYPE_INT || option.type == SANE_TYPE_FIXED) && option.size == sizeof(SANE_Word);
}

double FromWord(const SANE_Option_Descriptor& option, SANE_Word word)
{
    // Fixed-point words carry 16 fractional bits: 98304 stands for 98304 / 65536 = 1.5. An integer
    // option's word is the value itself.
    return option.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

// A number option's value; none when the device lacks it or does not answer.
std::optional<double> ReadNumber(SANE_Handle handle, const char* name, const SANE_Option_Descriptor** descriptor = nullptr)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, name, number);
    SANE_Word value = 0;
    // The order matters: the descriptor is tested for null, then for being a single number, before
    // the device writes into value.
    if (!option || !IsNumber(*option) || Sane().sane_control_option(handle, number, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    // Handed out only together with a value, so a caller that got a number may use the descriptor
    // without a null test.
    if (descriptor)
        *descriptor = option;
    return FromWord(*option, value);
}

// Sets a number option the device has when its value lies further than the tolerance from the one
// wanted: a device may round what it is given (to whole millimetres, say), and a value shown and
// left as it was must not move. A device without the option is left as it is.
SANE_Status WriteNumber(SANE_Handle handle, const char* name, double value, double tolerance)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, name, number);
    if (!option || !IsNumber(*option) || !SANE_OPTION_IS_SETTABLE(option->cap))
        return SANE_STATUS_GOOD;
    // If the current value cannot be read, the new one is written anyway.
    if (const std::optional<double> current = ReadNumber(handle, name); current && std::abs(*current - value) <= tolerance)
        return SANE_STATUS_GOOD;
    // Integer options get the nearest whole number: 299.7 is sent as 300.
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(std::lround(value));
    return Sane().sane_control_option(handle, number, SANE_ACTION_SET_VALUE, &word, nullptr);
}

// The scan resolution in dots per inch; 0 when the device does not say.
double ResolutionOf(SANE_Handle handle)
{
    return ReadNumber(handle, SANE_NAME_SCAN_RESOLUTION).value_or(0.0);
}

// The scan mode and the modes the device offers.
void ReadMode(SANE_Handle handle, ScanSettings& settings)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, SANE_NAME_SCAN_MODE, number);
    // The type must be known before the union member string_list is read, and the size must be
    // positive to make a buffer for the value.
    if (!option || option->type != SANE_TYPE_STRING || option->size <= 0
        || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    QByteArray value(option->size, '\0');
    if (Sane().sane_control_option(handle, number, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return;
    // The list ends with a null pointer. It is copied only after the current mode was read, so
    // modes and mode are filled together or both left empty.
    for (const SANE_String_Const* mode = option->constraint.string_list; mode && *mode; ++mode)
        settings.modes << QString::fromUtf8(*mode);
    settings.mode = QString::fromUtf8(value.constData());
}

SANE_Status WriteMode(SANE_Handle handle, const QString& mode)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, SANE_NAME_SCAN_MODE, number);
    // An empty mode means that none was read or chosen, and the device keeps its own.
    if (mode.isEmpty() || !option || option->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(option->cap)
        || option->size <= 0)
        return SANE_STATUS_GOOD;
    // The device writes up to option->size bytes, terminator included, so the buffer has exactly
    // that size.
    QByteArray current(option->size, '\0');
    if (Sane().sane_control_option(handle, number, SANE_ACTION_GET_VALUE, current.data(), nullptr) == SANE_STATUS_GOOD
        && QString::fromUtf8(current.constData()) == mode)
        return SANE_STATUS_GOOD;
    QByteArray value = mode.toUtf8();
    // The terminator needs a byte of its own: with a size of 8, "Lineart" (7 bytes) fits and
    // "Halftone" (8 bytes) is refused.
    if (value.size() >= option->size)
        return SANE_STATUS_INVAL;
    // Padded with zeros to the full option size, because the device may read or write that many
    // bytes through the pointer.
    value.resize(option->size, '\0');
    return Sane().sane_control_option(handle, number, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

void ReadResolution(SANE_Handle handle, ScanSettings& settings)
{
    const SANE_Option_Descriptor* option = nullptr;
    const std::optional<double> value = ReadNumber(handle, SANE_NAME_SCAN_RESOLUTION, &option);
    if (!value)
        return;
    settings.resolution = *value;
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST && option->constraint.word_list) {
        // The first word is the number of values that follow, so { 3, 75, 150, 300 } gives 75, 150
        // and 300.
        const SANE_Word* list = option->constraint.word_list;
        for (SANE_Word i = 1; i <= list[0]; ++i)
            settings.resolutions.push_back(FromWord(*option, list[i]));
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE && option->constraint.range) {
        settings.minResolution = FromWord(*option, option->constraint.range->min);
        settings.maxResolution = FromWord(*option, option->constraint.range->max);
    }
}

// The scan area, when the device gives its four corners in millimetres.
void ReadArea(SANE_Handle handle, ScanSettings& settings)
{
    const char* const names[] = {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y, SANE_NAME_SCAN_BR_X, SANE_NAME_SCAN_BR_Y};
    double value[4], low[4], high[4];
    // All four corners or none: one that is missing, not in millimetres or without a range leaves
    // hasArea false and the rectangles empty.
    for (int i = 0; i < 4; ++i) {
        const SANE_Option_Descriptor* option = nullptr;
        const std::optional<double> read = ReadNumber(handle, names[i], &option);
        if (!read || option->unit != SANE_UNIT_MM || option->constraint_type != SANE_CONSTRAINT_RANGE
            || !option->constraint.range)
            return;
        value[i] = *read;
        low[i] = FromWord(*option, option->constraint.range->min);
        high[i] = FromWord(*option, option->constraint.range->max);
    }
    settings.hasArea = true;
    // The largest area runs from the lowest top left corner to the highest bottom right one. The
    // upper limits of the first and the lower limits of the second are not used.
    settings.bounds = QRectF(QPointF(low[0], low[1]), QPointF(high[2], high[3]));
    settings.area = QRectF(QPointF(value[0], value[1]), QPointF(value[2], value[3]));
}

void ReadPreview(SANE_Handle handle, ScanSettings& settings)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, SANE_NAME_PREVIEW, number);
    SANE_Bool value = SANE_FALSE;
    if (!option || option->type != SANE_TYPE_BOOL
        || Sane().sane_control_option(handle, number, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return;
    // Set only after the device answered, since Apply() writes the preview option back only when
    // this is true.
    settings.hasPreview = true;
    settings.preview = value == SANE_TRUE;
}

SANE_Status WritePreview(SANE_Handle handle, bool preview)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(handle, SANE_NAME_PREVIEW, number);
    if (!option || option->type != SANE_TYPE_BOOL || !SANE_OPTION_IS_SETTABLE(option->cap))
        return SANE_STATUS_GOOD;
    SANE_Bool value = preview ? SANE_TRUE : SANE_FALSE;
    // Written without comparing first, unlike numbers and modes: a boolean cannot drift by
    // rounding.
    return Sane().sane_control_option(handle, number, SANE_ACTION_SET_VALUE, &value, nullptr);
}

// Millimetres are shown to a tenth.
constexpr double kShownMillimetres = 0.1;

// The settings onto the device, the mode first: it may change which other options are active.
SANE_Status Apply(SANE_Handle handle, const ScanSettings& settings)
{
    SANE_Status status = WriteMode(handle, settings.mode);
    // A resolution of 0 means the device gave none. The tolerance of 0.5 leaves a device at 299.6
    // alone when 300 is wanted.
    if (status == SANE_STATUS_GOOD && settings.resolution > 0)
        status = WriteNumber(handle, SANE_NAME_SCAN_RESOLUTION, settings.resolution, 0.5);
    if (status == SANE_STATUS_GOOD && settings.hasPreview)
        status = WritePreview(handle, settings.preview);
    if (settings.hasArea) {
        const double corners[] = {settings.area.left(), settings.area.top(), settings.area.right(), settings.area.bottom()};
        const char* const names[] = {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y, SANE_NAME_SCAN_BR_X, SANE_NAME_SCAN_BR_Y};
        // Half the shown step is the most that rounding for display can shift a value: 215.87
        // shown as 215.9 differs by 0.03 and is not written. The first refused corner ends the
        // loop with its status.
        for (int i = 0; i < 4 && status == SANE_STATUS_GOOD; ++i)
            status = WriteNumber(handle, names[i], corners[i], kShownMillimetres / 2);
    }
    return status;
}

// A sample of the row at a pixel and channel, reduced to 8 bits. Lineart (depth 1) marks black.
std::uint8_t Sample(const std::uint8_t* row, int depth, int channels, int x, int channel)
{
    // Channels lie interleaved, so for colour the green sample of pixel 2 has index 2 * 3 + 1 = 7.
    const int index = x * channels + channel;
    switch (depth) {
    case 1:
        // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is in byte 1 under
        // the mask 0x80 >> 2 = 0x20.
        return (row[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 16: {
        std::uint16_t value = 0;
        // Copied rather than read through a cast pointer, since a row may begin at an odd address.
        std::memcpy(&value, row + 2 * index, 2); // host byte order
        // Keeps the high byte: 0xABCD becomes 0xAB.
        return std::uint8_t(value >> 8);
    }
    default:
        return row[index];
    }
}

// Expects parameters that passed Readable() and at least lines * bytes_per_line bytes of data; it
// checks neither.
QImage PictureOf(const QByteArray& data, const SANE_Parameters& p, int lines)
{
    const bool grey = p.format == SANE_FRAME_GRAY;
    const int channels = grey ? 1 : 3;
    QImage picture(p.pixels_per_line, lines, grey ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (picture.isNull())
        return picture;
    if (grey) {
        // Makes each index its own brightness, from 0 for black to 255 for white, so samples can
        // be stored as indices unchanged.
        picture.setColorCount(256);
        for (int i = 0; i < 256; ++i)
            picture.setColor(i, qRgb(i, i, i));
    }
    for (int y = 0; y < lines; ++y) {
        // Rows are stepped by the device's bytes_per_line, which may include padding, while
        // scanLine() accounts for the padding QImage adds to its own. The product is taken in
        // qsizetype so that large pictures do not overflow an int.
        const auto* row = reinterpret_cast<const std::uint8_t*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
        std::uint8_t* out = picture.scanLine(y);
        for (int x = 0; x < p.pixels_per_line; ++x)
            for (int c = 0; c < channels; ++c)
                out[x * channels + c] = Sample(row, p.depth, channels, x, c);
    }
    return picture;
}

// The parameters of a frame this reader takes: one-pass grey or colour in whole rows.
bool Readable(const SANE_Parameters& p)
{
    const bool grey = p.format == SANE_FRAME_GRAY, colour = p.format == SANE_FRAME_RGB;
    // One-bit samples are taken for grey only; three-pass colour frames match neither format and
    // are refused.
    if (!(grey && (p.depth == 1 || p.depth == 8 || p.depth == 16)) && !(colour && (p.depth == 8 || p.depth == 16)))
        return false;
    if (p.pixels_per_line <= 0 || p.pixels_per_line > image::kMaxSide)
        return false;
    // A row must hold all its samples, or Sample() would read beyond it: 2550 colour pixels of 8
    // bits need 61200 bits, so at least 7650 bytes. Computed in 64 bits to avoid overflow.
    const std::int64_t bits = std::int64_t(p.pixels_per_line) * (colour ? 3 : 1) * p.depth;
    return p.bytes_per_line > 0 && std::int64_t(p.bytes_per_line) * 8 >= bits;
}

} // namespace

SaneSession::SaneSession()
{
    SANE_Int version = 0;
    // The library test comes first because Sane() dereferences the table.
    m_open = dynload::Functions<SaneFunctions>() && Sane().sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

SaneSession::~SaneSession()
{
    if (m_open)
        Sane().sane_exit();
}

std::vector<Device> SaneSession::Devices() const
{
    std::vector<Device> devices;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for networked devices besides the local ones.
    if (!m_open || Sane().sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    for (; *list; ++list) {
        const SANE_Device& d = **list;
        if (!d.name)
            continue;
        // A missing vendor or model leaves a stray space, which is trimmed. With both missing the
        // label is empty and the device name stands in.
        QString label = QStringLiteral("%1 %2").arg(QString::fromUtf8(d.vendor ? d.vendor : ""),
                                                    QString::fromUtf8(d.model ? d.model : "")).trimmed();
        devices.push_back({QString::fromUtf8(d.name), label.isEmpty() ? QString::fromUtf8(d.name) : label});
    }
    return devices;
}

std::optional<ScanSettings> SaneSession::ReadSettings(const QString& deviceName, QString* reason) const
{
    OpenDevice device(deviceName);
    const SANE_Status status = m_open ? device.Status() : SANE_STATUS_INVAL;
    if (status != SANE_STATUS_GOOD) {
        if (reason)
            *reason = StatusText(status);
        return std::nullopt;
    }
    ScanSettings settings;
    // Each reader leaves its fields at their defaults when the device lacks the option, so a
    // device with few options still gives a result.
    ReadMode(device.Handle(), settings);
    ReadResolution(device.Handle(), settings);
    ReadArea(device.Handle(), settings);
    ReadPreview(device.Handle(), settings);
    return settings;
}

ScanOutcome SaneSession::ScanOne(const QString& deviceName, QByteArray& dib, const ScanSettings* settings) const
{
    if (!m_open)
        return Failure(SANE_STATUS_INVAL);
    // From here on every return cancels and closes the device through the destructor.
    OpenDevice device(deviceName);
    if (device.Status() != SANE_STATUS_GOOD)
        return Failure(device.Status());
    if (settings) {
        if (const SANE_Status status = Apply(device.Handle(), *settings); status != SANE_STATUS_GOOD)
            return Failure(status);
    }
    // Asked after Apply(), so that the picture records the resolution the device settled on, not
    // the one requested.
    const double dpi = ResolutionOf(device.Handle());
    if (const SANE_Status status = Sane().sane_start(device.Handle()); status != SANE_STATUS_GOOD)
        return Failure(status);
    SANE_Parameters p{};
    // Asked after the start, because before it SANE promises only an estimate of the frame.
    if (const SANE_Status status = Sane().sane_get_parameters(device.Handle(), &p); status != SANE_STATUS_GOOD)
        return Failure(status);
    if (!Readable(p))
        return Failure(QStringLiteral("イメージスキャナから届く画像の形式を読めません"));

    // Rows until the device ends the frame; a device that never ends stops at the largest
    // picture allowed.
    const std::int64_t limit = std::int64_t(p.bytes_per_line) * image::kMaxSide;
    QByteArray data;
    // The announced height is only a hint for the allocation, and SANE gives -1 when it is
    // unknown. The cap keeps an exaggerated height from reserving more than the limit.
    if (p.lines > 0)
        data.reserve(qsizetype(std::min<std::int64_t>(std::int64_t(p.lines) * p.bytes_per_line, limit)));
    SANE_Byte buffer[65536];
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status status = Sane().sane_read(device.Handle(), buffer, sizeof buffer, &got);
        // The normal end of a frame, not an error as in StatusText().
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            return Failure(status);
        // Tested before the append, so the data never grows beyond the limit.
        if (got < 0 || got > SANE_Int(sizeof buffer) || data.size() + got > limit)
            return Failure(image::SizeOutOfRangeReason());
        data.append(reinterpret_cast<const char*>(buffer), got);
    }
    // The height comes from the bytes received. An incomplete last row is dropped: 1050 bytes at
    // 100 per row make 10 rows.
    const std::int64_t lines = data.size() / p.bytes_per_line;
    if (!image::PictureSizeAllowed(p.pixels_per_line, lines))
        return Failure(lines == 0 ? QStringLiteral("イメージスキャナから画像が届きませんでした")
                                  : image::SizeOutOfRangeReason());
    QImage picture = PictureOf(data, p, int(lines));
    if (picture.isNull())
        return Failure(image::NoMemoryReason());
    if (dpi > 0) {
        // An inch is 0.0254 m, and adding 0.5 rounds to the nearest: 300 dpi gives 11811 dots per
        // metre.
        const int perMetre = int(dpi / 0.0254 + 0.5);
        picture.setDotsPerMeterX(perMetre);
        picture.setDotsPerMeterY(perMetre);
    }
    // The caller's array is first touched here, so a scan that failed earlier leaves it as it was.
    dib = image::ImageToDib(picture);
    if (dib.isEmpty())
        return Failure(image::NoMemoryReason());
    return {ScanStatus::Done, {}};
}

} // namespace platform::scanner
