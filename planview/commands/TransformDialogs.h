// The values the selection commands ask the user for, one question each. The
// program answers them with the modal dialogs of the resource library
// (ResourceTransformDialogs); tests script the answers. Every question answers
// false on Cancel and leaves its values as they were.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class ITransformDialogs
{
public:
    // The rotate dialogs: the angle in degrees, the centre choice (0 the
    // centre of the selection, 1 picked on the plan) and, for the rotated
    // copies, the count.
    struct Rotation
    {
        double degrees = 0.0;
        int centreChoice = 0;
        int count = 1;
    };
    // Offsets and counts of the numeric, array and interval copies.
    struct Offsets
    {
        double dx = 0.0;
        double dy = 0.0;
        int countX = 1;
        int countY = 1;
    };
    enum class ArrayKind { Matrix, Space };
    // The offset adjust: the measured offset and the offset it shall have.
    struct Adjust
    {
        double beforeX = 0.0, beforeY = 0.0;
        double afterX = 0.0, afterY = 0.0;
    };
    // The scale dialog: ratios and target sizes of the selection's width and height.
    struct Scale
    {
        double width = 0.0, height = 0.0;
        double ratioX = 1.0, ratioY = 1.0;
        double sizeX = 0.0, sizeY = 0.0;
    };
    // The arrange dialog's three choices (0 none each).
    struct Arrangement
    {
        int horizontal = 0; // 1 left, 2 centre, 3 right
        int vertical = 0;   // 1 top, 2 centre, 3 bottom
        int sequence = 0;   // 1 left to right, 2 top to bottom
    };

    virtual ~ITransformDialogs() = default;
    virtual bool AskRotation(Rotation& values, bool copies) = 0;
    virtual bool AskMoveByValue(Offsets& values) = 0;
    virtual bool AskCopyByValue(Offsets& values) = 0;
    virtual bool AskArrayCopy(ArrayKind kind, Offsets& values) = 0;
    virtual bool AskParallelMove(double& distance) = 0;
    virtual bool AskParallelCopy(double& distance, int& count) = 0;
    // The distance dialog of the direction moves and copies, with its caption.
    virtual bool AskDistance(const QString& caption, double& distance) = 0;
    // The gap dialog of the interval copies by direction, with its caption.
    virtual bool AskInterval(const QString& caption, double& gap) = 0;
    virtual bool AskOffsetAdjust(Adjust& values) = 0;
    virtual bool AskScale(Scale& values) = 0;
    // The mirror axis dialog: its ending button (1018 a line, 1019 the
    // vertical grid, 1020 the horizontal grid; 1 or 2 to refuse).
    virtual int AskMirrorAxis() = 0;
    // The layer move dialog: the chosen layer (-1 none).
    virtual bool AskMoveToLayer(std::int32_t& layer) = 0;
    // The layer copy dialog: one flag per entry of the application's layer table.
    virtual bool AskCopyToLayers(std::vector<std::int32_t>& flags) = 0;
    virtual bool AskArrangement(Arrangement& values) = 0;
    // The arc over a chord of twice halfChord: its radius (typed, or given by the bulge).
    virtual bool AskArcRadius(double halfChord, double& radius) = 0;
    // The variant of that dialog: also an arc or a full circle over the chord, and the vertex
    // count (the dialog always starts on an arc of 62 vertices).
    struct ArcChoice
    {
        double radius = 0.0;
        int arc = 1;
        int circle = 0;
        int vertices = 62;
    };
    virtual bool AskArcVariant(double halfChord, ArcChoice& choice) = 0;
};

namespace TransformDialogs {

// The installed answers; the resource dialogs when none is installed.
ITransformDialogs& Get();
void Set(ITransformDialogs* dialogs);

} // namespace TransformDialogs
