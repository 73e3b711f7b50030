// What a customizer plug-in may say about the default lights (events 12 and 13). The
// application installs the answerer at start-up; without one the built-in lights stand.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The values of one default light as handed to a plug-in and read back from it. The
// intensity is a grey level 0..255 both ways.
struct DefaultLightSetting
{
    std::int32_t kind = 0;
    double intensity = 0.0;
    double ambient = 0.0;
    double azimuth = 0.0;
    double elevation = 0.0;
    std::array<double, 3> position{};
    std::array<double, 3> attenuation{};
    std::int32_t engineOption = 0;
    QString name;
};

class ILightCustomizer
{
public:
    virtual ~ILightCustomizer() = default;
    // Event 12: the number of default lights, -1 when no plug-in answers.
    virtual int GetDefaultLightCount() = 0;
    // Event 13: true when a plug-in filled in the light's values.
    virtual bool GetDefaultLightSetting(int index, DefaultLightSetting& setting) = 0;
};

namespace LightCustomizer {

ILightCustomizer* Get();
void Set(ILightCustomizer* customizer);

} // namespace LightCustomizer
