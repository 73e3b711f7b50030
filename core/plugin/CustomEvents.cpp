/*
 * Carries model events to the plug-ins through one record type. A Fill function puts the arguments
 * into a fresh record, the sink raises it, and for the two conversion events the answer is read
 * from that same record. A buffer handed out by a plug-in is copied first and then returned
 * through FreeData.
 */
#include "core/plugin/CustomEvents.h"

#include <limits>

namespace CustomEvent {

void SetText(CustomEventText& text, const QString& value)
{
    text.Assign(reinterpret_cast<const char16_t*>(value.utf16()), size_t(value.size()));
}

QString GetText(const CustomEventText& text)
{
    // Length stops at the first NUL, so a text with a NUL inside comes back cut there.
    return QString::fromUtf16(text.c_str(), qsizetype(text.Length()));
}

void FillObjectEvent(tagCUSTOMEVENT& record, std::uint64_t objectId)
{
    record.Value6 = objectId;
}

void FillConvertM3DData(tagCUSTOMEVENT& record, std::int32_t direction, const QByteArray& bytes)
{
    record.Result = 0;
    record.Param7 = direction;
    record.Value1 = reinterpret_cast<std::uint64_t>(bytes.constData());
    record.Value6 = std::uint64_t(bytes.size());
}

void FillDownloadM3DData(tagCUSTOMEVENT& record, std::uint64_t window, const QString& link, const QByteArray& bytes)
{
    record.Result = 0;
    record.Window = window;
    record.Value1 = reinterpret_cast<std::uint64_t>(bytes.constData());
    record.Value6 = std::uint64_t(bytes.size());
    SetText(record.Text1, link);
}

void FillFreeData(tagCUSTOMEVENT& record)
{
    // The answer arrives in Value2 but FreeData takes its buffer in Value1, so the address of the
    // input bytes is overwritten here.
    record.Value1 = record.Value2;
}

} // namespace CustomEvent

namespace {

// The answer of a raised 92 or 93: the plug-in's bytes (Value2, Value7) when it set the result;
// its buffer is then handed back through FreeData.
bool takeConvertedBytes(ICustomEventSink& sink, tagCUSTOMEVENT& record, QByteArray& converted)
{
    // Without a result no FreeData is raised and the output stays untouched.
    if (!record.Result)
        return false;
    // A plug-in that answers without bytes, or with more than a byte array holds, converted
    // nothing; its buffer is still handed back.
    const bool usable = record.Value2 != 0
        && record.Value7 <= std::uint64_t(std::numeric_limits<qsizetype>::max() / 2);
    // The copy must be made before FreeData is raised, since the buffer belongs to the plug-in. An
    // address with a count of 0 is usable and gives an empty array.
    if (usable)
        converted = QByteArray(reinterpret_cast<const char*>(record.Value2), qsizetype(record.Value7));
    CustomEvent::FillFreeData(record);
    sink.RaiseEvent(record, CustomEvent::FreeData);
    return usable;
}

} // namespace

bool ConvertModelDataThroughCustomizer(ICustomEventSink& sink, std::int32_t direction, const QByteArray& bytes,
                                       QByteArray& converted)
{
    // A new record starts with Value2 and Value7 at 0, so a plug-in that sets only the result
    // counts as having converted nothing.
    tagCUSTOMEVENT record;
    CustomEvent::FillConvertM3DData(record, direction, bytes);
    sink.RaiseEvent(record, CustomEvent::ConvertM3DData);
    return takeConvertedBytes(sink, record, converted);
}

bool PassDownloadedModelThroughCustomizer(ICustomEventSink& sink, std::uint64_t window, const QString& link,
                                          const QByteArray& bytes, QByteArray& converted)
{
    tagCUSTOMEVENT record;
    CustomEvent::FillDownloadM3DData(record, window, link, bytes);
    sink.RaiseEvent(record, CustomEvent::DownloadM3DData);
    return takeConvertedBytes(sink, record, converted);
}

void CustomizerPluginHost::RaiseArrangeParts(std::uint64_t objectId)
{
    RaisePartEvent(CustomEvent::ArrangeParts, objectId);
}

// Only Value6 is filled and the number is passed on unchecked, so this suits the events that take
// just an object ID: 15, 16 and 18.
void CustomizerPluginHost::RaisePartEvent(int eventNumber, std::uint64_t objectId)
{
    tagCUSTOMEVENT record;
    CustomEvent::FillObjectEvent(record, objectId);
    m_sink.RaiseEvent(record, eventNumber);
}

bool CustomizerPluginHost::ConvertModelData(std::int32_t direction, const QByteArray& bytes, QByteArray& converted)
{
    return ConvertModelDataThroughCustomizer(m_sink, direction, bytes, converted);
}
