// Scripted answers to the questions of the selection commands and modes.
#pragma once

#include "planview/commands/TransformDialogs.h"

#include <QStringList>

#include <optional>

namespace plantest {

// Each question answers what its member holds (nothing: Cancel) and records its caption.
class ScriptedDialogs : public ITransformDialogs
{
public:
    // Answers are not used up: a question asked twice gets the same value twice, until the test
    // changes the member.
    std::optional<Rotation> rotation;
    // Shared by the move, the copy and both array copy questions.
    std::optional<Offsets> offsets;
    // Shared by the parallel move, the parallel copy, the distance and the interval questions.
    std::optional<double> distance;
    std::optional<int> count;
    std::optional<Scale> scale;
    std::optional<Adjust> adjust;
    std::optional<Arrangement> arrangement;
    std::optional<std::int32_t> layer;
    std::optional<std::vector<std::int32_t>> layerFlags;
    std::optional<double> arcRadius;
    std::optional<ArcChoice> arcVariant;
    // Holds the half chord last passed to either arc question, stored even when the answer is
    // Cancel.
    double arcHalfChord = 0.0;
    // Returned as it is; unlike the optional members it has no empty state that stands for Cancel.
    int mirrorAxis = 2;
    QStringList asked;
    Scale scaleShown;
    Adjust adjustShown;

    bool AskRotation(Rotation& v, bool copies) override
    {
        return Answer(copies ? "rotate copy" : "rotate", rotation, v);
    }
    bool AskMoveByValue(Offsets& v) override { return Answer("move", offsets, v); }
    bool AskCopyByValue(Offsets& v) override { return Answer("copy", offsets, v); }
    bool AskArrayCopy(ArrayKind kind, Offsets& v) override
    {
        return Answer(kind == ArrayKind::Matrix ? "matrix" : "space", offsets, v);
    }
    bool AskParallelMove(double& d) override { return Answer("parallel move", distance, d); }
    bool AskParallelCopy(double& d, int& n) override
    {
        // The count matters only once the distance is answered. With distance 500 and count 3, d
        // becomes 500, n becomes 3 and the result is true; with no count, n keeps the caller's
        // value and the result is still true. The comma expression yields true even for a count of
        // 0.
        return Answer("parallel copy", distance, d) && (!count || (n = *count, true));
    }
    bool AskDistance(const QString& caption, double& d) override { return Answer(caption, distance, d); }
    bool AskInterval(const QString& caption, double& g) override { return Answer(caption, distance, g); }
    bool AskOffsetAdjust(Adjust& v) override
    {
        // Copied first, because Answer overwrites v and the values the command proposed would be
        // lost.
        adjustShown = v;
        return Answer("adjust", adjust, v);
    }
    bool AskScale(Scale& v) override
    {
        scaleShown = v;
        return Answer("scale", scale, v);
    }
    int AskMirrorAxis() override
    {
        asked << "mirror";
        return mirrorAxis;
    }
    bool AskMoveToLayer(std::int32_t& l) override { return Answer("layer move", layer, l); }
    bool AskCopyToLayers(std::vector<std::int32_t>& f) override { return Answer("layer copy", layerFlags, f); }
    bool AskArrangement(Arrangement& v) override { return Answer("arrange", arrangement, v); }
    bool AskArcRadius(double halfChord, double& r) override
    {
        arcHalfChord = halfChord;
        return Answer("arc", arcRadius, r);
    }
    bool AskArcVariant(double halfChord, ArcChoice& c) override
    {
        arcHalfChord = halfChord;
        return Answer("arc variant", arcVariant, c);
    }

private:
    template <typename T>
    bool Answer(const QString& what, const std::optional<T>& answer, T& out)
    {
        // Recorded before the check, so a cancelled question also shows up in asked.
        asked << what;
        if (!answer)
            return false;
        // Reached only with an answer; after Cancel the caller's value is untouched.
        out = *answer;
        return true;
    }
};

} // namespace plantest
