// The default lights a customizer plug-in may decide (events 12 and 13), through the
// application's plug-in host. The record: event 12 answers the count in Param1 (preset -1);
// event 13 hands the light index in Param1, Kind in Param2, EngineOption in Param3, the
// intensity (a grey level 0..255), ambient share, azimuth and elevation in Real1 to Real4, the
// position in Real5 to Real7, the attenuation in Real8 to Real10 and the name in Text1, and a
// plug-in that fills them in answers Result non-zero.
#pragma once

#include "elements/viewpoint/LightCustomizer.h"

class ICustomEventSink;

class CustomizerLights : public ILightCustomizer
{
public:
    explicit CustomizerLights(ICustomEventSink& sink) : m_sink(sink) {}
    int GetDefaultLightCount() override;
    bool GetDefaultLightSetting(int index, DefaultLightSetting& setting) override;

private:
    ICustomEventSink& m_sink;
};
