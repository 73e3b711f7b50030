// What the island pattern registration dialog exchanges with the code that registers a new
// pattern or edits a pattern file: the values it shows and returns, and its preview list of
// part copies that carry their place codes. The dialog itself belongs to the program; the
// registration and editing flows take it through this interface.
#pragma once

#include <QString>

#include <array>

class skPart;
class skPrimitiveList;

struct skAttrLayoutValues
{
    QString name;
    double spanX = 0, spanY = 0;
    double gapLeft = 0, gapTop = 0, gapRight = 0, gapBottom = 0;
    // The picture file the pattern's preview is taken from.
    QString thumbnailPath;
    // The pattern file; "save under another name" changes it.
    QString patternPath;
    // 1 while registering a new pattern (no "save under another name").
    int registering = 0;
    // 1: the dialog captures the preview itself; 0: the user chose a picture file.
    int autoThumbnail = 1;
    // Lower y, upper y, left x, right x in the preview's plan coordinates.
    std::array<double, 4> boundary{};
};

class ILayoutRegistrationDialog
{
public:
    virtual ~ILayoutRegistrationDialog() = default;
    virtual skAttrLayoutValues& Values() = 0;
    // A copy of the part (and of its master) goes into the preview with the place code.
    virtual void AddPreviewPart(const skPart& part, int placeCode) = 0;
    // The preview's parts point at the preview's own masters again.
    virtual void LinkPartMasters() = 0;
    // 1 for OK, 2 for Cancel (-1 when the dialog cannot be shown).
    virtual int DoModal() = 0;
    // The preview's objects: the part copies with their place codes (and the boundary lines).
    virtual skPrimitiveList& GetPreviewList() = 0;
};
