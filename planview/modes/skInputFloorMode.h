// The floor, room and slope inputs: an outline (a polygon, a diagonal
// rectangle or a rectangle of given size) becomes one floor, one room that
// builds its walls and ceiling, or one sloped floor rising over a rectangle,
// with the names, heights and colours of the document's settings.
#pragma once

#include "document/DocumentSettings.h"
#include "planview/modes/skElementInputMode.h"

class CCorbelDoc;

class skInputFloorMode : public skElementInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputFloorMode)
public:
    // The floor's values from the document's floor settings.
    skInputFloorMode(int inputKind, CCorbelDoc& document);

    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;
    int GetCursorId() override;

    QString m_name1;
    QString m_name2;
    double m_height = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLower = 0;
    std::int32_t m_nameDisplay = 0;

protected:
    skInputFloorMode(int inputKind, std::int32_t group, const PenHatchSettings& pen, std::int32_t layer);
    int ExecuteInput(IModeView& view) override;
    bool AskSize(IModeView& view) override;
    // The floor's values and the pen and layer of the document's settings (the hook's part).
    void TakeFloorSettings(const FloorSettings& floor, const PenHatchSettings& pen, std::int32_t layer);
};

class skInputRoomMode : public skInputFloorMode
{
    TESSARO_DECLARE_DYNAMIC(skInputRoomMode)
public:
    skInputRoomMode(int inputKind, CCorbelDoc& document);
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;

protected:
    int ExecuteInput(IModeView& view) override;
};

class skInputSlopeMode : public skInputFloorMode
{
    TESSARO_DECLARE_DYNAMIC(skInputSlopeMode)
public:
    explicit skInputSlopeMode(CCorbelDoc& document);
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;

    // The high end; the inherited height is the low end (the floor height - 100).
    double m_heightHigh = 0.0;

protected:
    int ExecuteInput(IModeView& view) override;
};
