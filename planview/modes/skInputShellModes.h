// The ceiling, beam, pillar and zone inputs: an outline becomes one ceiling,
// beam or pillar with the values of the document's settings, or one zone
// whose properties the zone dialog confirms before it enters the document.
#pragma once

#include "document/DocumentSettings.h"
#include "planview/modes/skElementInputMode.h"

#include <functional>

class CCorbelDoc;
class skZoneAttr;

// What the ceiling and beam inputs share: a name, a height method, a height,
// a thickness and two face colours, taken again after a layer change.
class skSlabInputMode : public skElementInputMode
{
    TESSARO_DECLARE_DYNAMIC(skSlabInputMode)
public:
    int GetCursorId() override;

    QString m_name;
    std::int32_t m_heightMethod = 0;
    double m_height = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLower = 0;

protected:
    skSlabInputMode(int inputKind, const PenHatchSettings& pen, std::int32_t layer);
    // The pen, hatch, layer and the shared values of a settings block.
    void TakeSlabSettings(const PenHatchSettings& pen, std::int32_t layer, const QString& name,
                          std::int32_t heightMethod, double height, double thickness, std::int32_t upper,
                          std::int32_t lower);
};

class skInputCeilingMode : public skSlabInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputCeilingMode)
public:
    skInputCeilingMode(int inputKind, CCorbelDoc& document);
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;

protected:
    int ExecuteInput(IModeView& view) override;
    bool AskSize(IModeView& view) override;
};

class skInputBeamMode : public skSlabInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputBeamMode)
public:
    skInputBeamMode(int inputKind, CCorbelDoc& document);
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;

    std::int32_t m_sameAsCeiling = 0;

protected:
    int ExecuteInput(IModeView& view) override;
    bool AskSize(IModeView& view) override;
};

class skInputPillarMode : public skElementInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputPillarMode)
public:
    skInputPillarMode(int inputKind, CCorbelDoc& document);
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;
    int GetCursorId() override;

    // The circle pillar's size dialog; tests answer it (false: Cancel).
    using CircleSizeQuestion = std::function<bool(double& width, double& depth)>;
    static void SetCircleSizeQuestion(CircleSizeQuestion question);

    std::int32_t m_heightMethod = 0;
    double m_bottom = 0.0;
    double m_top = 0.0;
    std::int32_t m_color = 0;

protected:
    // The pen, hatch and layer given (the ellipse input's base too).
    skInputPillarMode(int inputKind, std::int32_t group, platform::gdi::COLORREF lineColor, std::uint8_t lineWidth,
                      std::uint8_t lineStyle, std::uint8_t hatchStyle, std::uint8_t hatchWidth,
                      platform::gdi::COLORREF hatchColor, std::int32_t layer);
    int ExecuteInput(IModeView& view) override;
    bool AskSize(IModeView& view) override;
    static bool AskCircleSize(double& width, double& depth);
};

class skInputZoneMode : public skElementInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputZoneMode)
public:
    // The zone's level: 0 zone, 1 area, 2 space.
    skInputZoneMode(int inputKind, int zoneLevel, CCorbelDoc& document);
    int GetCursorId() override;
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;

    // The zone property dialog; tests answer it (false: Cancel).
    using ZoneQuestion = std::function<bool(skZoneAttr& attr)>;
    static void SetZoneQuestion(ZoneQuestion question);

    std::int32_t m_zoneLevel;
    QString m_name;

protected:
    int ExecuteInput(IModeView& view) override;
    bool AskSize(IModeView& view) override;
};
