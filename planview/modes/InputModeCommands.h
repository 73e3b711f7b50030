// The input mode commands: each command, palette button, mode result or host
// call that starts an interactive mode ends the current mode, builds the new
// one from the document's settings and installs it when its start check
// accepts. Modes of other kinds (lines, polygons, floors, doors, parts ...)
// register how they are built with SetMaker; a command whose kind has no maker
// does nothing and answers false.
#pragma once

#include "platform/gdi/Color.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CCorbelDoc;
class PlanModes;
class skDoorMaster;
class skLayoutMaster;
class skMode;
class skPartMaster;

enum class InputModeKind {
    Line,
    Polygon,
    Text,
    Wall,
    Floor,
    Room,
    Slope,
    Zone,
    Pillar,
    Ceiling,
    Beam,
    Ellipse,
    Wire,
    Paste,
    Part,
    Door,
    DoorContinue,
    Layout,
    MeasureDistance,
    MeasureArea,
    MeasureAngle,
    Point,
    PickPoint,
    Dimension,
    Leader,
};

// What a maker builds a mode from: the command's kind and input kind and the caller's values.
struct InputModeRequest
{
    InputModeKind kind = InputModeKind::Line;
    int inputKind = 0;
    int zoneKind = 0;
    QString text;
    // Wiring.
    int wireFlag = 0;
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    platform::gdi::COLORREF lineColor = 0;
    // Parts and island patterns.
    skPartMaster* partMaster = nullptr;
    int partValue1 = 0;
    int partValue2 = 0;
    int partFlag = 0;
    std::array<double, 3> partValues{};
    skLayoutMaster* layoutMaster = nullptr;
    int layoutFlag = 0;
    // Doors: the master, and for re-placing the selected door the result code and its four values.
    skDoorMaster* doorMaster = nullptr;
    int resultCode = 0;
    std::array<double, 4> doorValues{};
};

class InputModeCommands
{
public:
    using Maker = std::function<std::unique_ptr<skMode>(CCorbelDoc& document, const InputModeRequest& request)>;
    // The door placing mode's start variant that takes over the selected door in its dragging state.
    using DoorMoveStart = std::function<int(skMode& mode)>;

    InputModeCommands(PlanModes& modes, CCorbelDoc& document);

    // Answers the maker it replaces (empty when the kind had none).
    static Maker SetMaker(InputModeKind kind, Maker maker);
    static void SetDoorMoveStart(DoorMoveStart start);
    static bool HasMaker(InputModeKind kind);

    // The mode of a command number; false for a number that is no input-mode command or whose
    // mode is not available. Whether the mode accepted its start is not told.
    bool OnCommand(unsigned id);
    static bool IsInputModeCommand(unsigned id);
    // The customizer host's input-mode call by type (-1 plain, 0 select, 1 to 20 input modes):
    // 1 when the mode's command was taken, 0 otherwise and always for types 11 to 14, whose
    // commands answer nothing.
    int StartInputMode(int type);

    void SetPlainMode();
    void SetSelectMode();
    void OnSelectMode();
    void StartTextInput(const QString& text);
    void StartWallInput(int inputKind);
    void StartWallLineInput() { StartWallInput(3); }
    void StartRoomPolygonInput();
    void StartRoomRectInput();
    void StartSlopeInput();
    void StartZoneInput(int zoneKind, int inputKind);
    void StartWireInput(int wireFlag, std::uint8_t style, std::uint8_t width, platform::gdi::COLORREF color);
    void StartPasteMode();
    void StartPartInput(skPartMaster* master, int value1, int value2, int flag, const std::array<double, 3>& values);
    void StartDoorInput(skDoorMaster* master);
    void ContinueDoorInput(skDoorMaster* master, int resultCode, const std::array<double, 4>& values);
    void StartLayoutInput(skLayoutMaster* master, int flag);
    // Commands 33065 to 33067 (kind 0 horizontal, 1 vertical, 2 parallel) and 33196: the plan shows
    // dimensions or leaders again before their input starts.
    void StartDimensionInput(int kind);
    void StartLeaderInput();
    // The underlay's calibrations: commands 40043 (one step), 32961 (tilt), 32962 (size), 33022 (position),
    // 32963 (vertical), and the assistant palette's tilt-and-size. Each needs a picture (tilt, size and
    // position also take layer-0 objects alone); layer 0 becomes current after the start.
    bool StartRasterMode(unsigned id);
    void StartRasterAdjust2();

    // The measuring commands toggle: the same command again goes back to the select mode. With selected
    // lines (distance) or polygons (area) they show the sum in the result dialog instead of a mode; OK there
    // starts the text input with it.
    void OnMeasure(InputModeKind kind);
    // The kind of the last measuring command: 6 distance, 7 area, 8 angle (0 before any).
    static int LastMeasureKind();
    // The result dialog (caption, value); true for OK. The default runs skMeasureDialog.
    using MeasureResultDialog = std::function<bool(const QString& caption, const QString& value)>;
    static void SetMeasureResultDialog(MeasureResultDialog dialog);
    static bool ShowMeasureResult(const QString& caption, const QString& value);
    // Set while a measured value is on its way to the text input: the text input then gives the
    // last measuring command back once the text is placed.
    static bool IsMeasuringText();
    static void SetMeasuringText(bool on);

    // The pillar size buttons' pressed state, released again when the mode refuses to start.
    using PaletteRelease = std::function<void()>;
    void SetPaletteRelease(PaletteRelease release) { m_paletteRelease = std::move(release); }

private:
    enum class Follow { Full, Short, ClearOnly };
    // Ends the current mode, builds the requested mode and installs it when it accepts.
    bool Start(const InputModeRequest& request, Follow follow);
    bool StartBuilt(std::unique_ptr<skMode> mode, Follow follow);
    void ClearSelection();
    // Shows a hidden kind of annotation again (the selection cleared, the plan redrawn).
    void ShowHidden(std::int32_t& shown);

    PlanModes& m_modes;
    CCorbelDoc& m_document;
    PaletteRelease m_paletteRelease;
};
