/*
 * Asks the plug-ins for the default lights by packing the question into an event record, raising
 * it through the sink and reading the answer from the same record. The caller's setting travels
 * along as the preset, so a plug-in can change single values.
 */
#include "view3d/CustomizerLights.h"

#include "core/plugin/CustomEvents.h"

namespace {

constexpr int kLightCountEvent = 12;   // OnGetDefaultLightCount
constexpr int kLightSettingEvent = 13; // OnGetDefaultLightSetting

} // namespace

int CustomizerLights::GetDefaultLightCount()
{
    tagCUSTOMEVENT record;
    // Still -1 afterwards if nobody answers, which differs from an answer of 0 lights.
    record.Param1 = -1;
    m_sink.RaiseEvent(record, kLightCountEvent);
    return record.Param1;
}

bool CustomizerLights::GetDefaultLightSetting(int index, DefaultLightSetting& setting)
{
    tagCUSTOMEVENT record;
    record.Param1 = index;
    record.Param2 = setting.kind;
    record.Param3 = setting.engineOption;
    double* reals[] = {&record.Real1, &record.Real2, &record.Real3, &record.Real4, &record.Real5,
                       &record.Real6, &record.Real7, &record.Real8, &record.Real9, &record.Real10};
    // This order must match the read-back below: values[4] to values[6] go out in Real5 to Real7
    // and return as the position.
    const double values[] = {setting.intensity,      setting.ambient,        setting.azimuth,        setting.elevation,
                             setting.position[0],    setting.position[1],    setting.position[2],    setting.attenuation[0],
                             setting.attenuation[1], setting.attenuation[2]};
    for (int i = 0; i < 10; ++i)
        *reals[i] = values[i];
    CustomEvent::SetText(record.Text1, setting.name);
    m_sink.RaiseEvent(record, kLightSettingEvent);
    // Without an answer the caller's setting stays untouched, as nothing has been written to it
    // yet.
    if (!record.Result)
        return false;
    setting.kind = record.Param2;
    setting.engineOption = record.Param3;
    setting.intensity = record.Real1;
    setting.ambient = record.Real2;
    setting.azimuth = record.Real3;
    setting.elevation = record.Real4;
    setting.position = {record.Real5, record.Real6, record.Real7};
    setting.attenuation = {record.Real8, record.Real9, record.Real10};
    setting.name = CustomEvent::GetText(record.Text1);
    return true;
}
