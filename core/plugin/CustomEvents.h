// What the model puts into customizer event records: the event numbers it raises, the
// helpers that fill a record for each of them, and the plug-in host of the model (core's
// IPluginHost) on top of whatever raises records (the application's customizer host).
#pragma once

#include "core/ModelServices.h"
#include "core/plugin/tagCUSTOMEVENT.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace CustomEvent {

enum Number : int {
    ArrangeParts = 15,
    DeleteParts = 16,
    CutParts = 18,
    NewDocumentMenu = 29,
    DownloadM3DData = 92,
    ConvertM3DData = 93,
    FreeData = 98,
};

// The direction of ConvertM3DData (Param7).
enum Direction : std::int32_t { Storing = 0, Loading = 1 };

void SetText(CustomEventText& text, const QString& value);
QString GetText(const CustomEventText& text);

// Events 15, 16 and 18: Value6 = the object's whole 64-bit ID.
void FillObjectEvent(tagCUSTOMEVENT& record, std::uint64_t objectId);
// Event 93: Result = 0, Param7 = the direction, Value1 = the bytes' address, Value6 = their count.
// The bytes must outlive the raising.
void FillConvertM3DData(tagCUSTOMEVENT& record, std::int32_t direction, const QByteArray& bytes);
// Event 92: Result = 0, Window = the plan view, Value1 = the bytes' address, Value6 = their count,
// Text1 = the link they were fetched from. The bytes must outlive the raising.
void FillDownloadM3DData(tagCUSTOMEVENT& record, std::uint64_t window, const QString& link, const QByteArray& bytes);
// Event 98 after 92 or 93: Value1 = the buffer the plug-in handed back in Value2.
void FillFreeData(tagCUSTOMEVENT& record);

} // namespace CustomEvent

// Raises one event on a record: every plug-in procedure registered for it, in load order.
class ICustomEventSink
{
public:
    virtual ~ICustomEventSink() = default;
    virtual void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) = 0;
};

// Model bytes through ConvertM3DData and, when a plug-in answered with bytes of its own,
// FreeData. True with `converted` holding a copy of the plug-in's bytes; false when no plug-in
// converted (then `converted` is left alone).
bool ConvertModelDataThroughCustomizer(ICustomEventSink& sink, std::int32_t direction, const QByteArray& bytes,
                                       QByteArray& converted);

// The model bytes of a part fetched from a link through OnDownloadM3DData and, when a plug-in
// answered with bytes of its own, FreeData; as ConvertModelDataThroughCustomizer otherwise.
bool PassDownloadedModelThroughCustomizer(ICustomEventSink& sink, std::uint64_t window, const QString& link,
                                          const QByteArray& bytes, QByteArray& converted);

// The model's plug-in host: every event it raises goes through a record to the sink.
class CustomizerPluginHost : public IPluginHost
{
public:
    explicit CustomizerPluginHost(ICustomEventSink& sink) : m_sink(sink) {}

    void RaiseArrangeParts(std::uint64_t objectId) override;
    void RaisePartEvent(int eventNumber, std::uint64_t objectId) override;
    bool ConvertModelData(std::int32_t direction, const QByteArray& bytes, QByteArray& converted) override;

private:
    ICustomEventSink& m_sink;
};
