// Plain drawing objects put on the plan: auxiliary lines (a polyline per run
// of points, with the document's line ends), hatched polygons, and circles
// or ellipses given by size. None has a 3D body: a commit redraws the plan
// without bringing the 3D window up to date.
#pragma once

#include "planview/modes/skInputShellModes.h"
#include "planview/modes/skPLMode.h"

class CCorbelDoc;

class skInputLineMode : public skPLMode
{
    TESSARO_DECLARE_DYNAMIC(skInputLineMode)
public:
    // The document's first pen (LineStyle section).
    skInputLineMode(int inputKind, CCorbelDoc& document);
    int GetCursorId() override;

protected:
    int ExecuteInput(IModeView& view) override;
};

class skInputPolygonMode : public skElementInputMode
{
    TESSARO_DECLARE_DYNAMIC(skInputPolygonMode)
public:
    // The document's second pen and its hatch.
    skInputPolygonMode(int inputKind, CCorbelDoc& document);
    int GetCursorId() override { return 415; }

protected:
    int ExecuteInput(IModeView& view) override;
};

class skInputEllipseMode : public skInputPillarMode
{
    TESSARO_DECLARE_DYNAMIC(skInputEllipseMode)
public:
    // The Ellipse section's pen and hatch, heights 0.
    explicit skInputEllipseMode(CCorbelDoc& document);

    // The ellipse's size dialog; tests answer it (false: Cancel).
    using SizeQuestion = std::function<bool(double& width, double& depth)>;
    static void SetSizeQuestion(SizeQuestion question);

protected:
    bool AskSize(IModeView& view) override;
    int ExecuteInput(IModeView& view) override;
};
