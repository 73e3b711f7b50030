// What placed parts ask of the open document and of the application beyond
// the model's common services. The document and the application implement
// these next to IModelDocument and IModelApplication; without them the
// switches read as off, the settings as their defaults, and nothing is logged.
#pragma once

#include "core/geometry/skPoint.h"

#include <QImage>
#include <QString>

#include <cstdint>

class skPart;
class skPartMaster;

class IPartDocument
{
public:
    virtual ~IPartDocument() = default;
    // The master at an index of the document's part-master array, or null.
    virtual skPartMaster* GetPartMasterAt(std::int32_t index) const = 0;
    // Whether labels show table numbers (attribute code 99).
    virtual bool IsTableNumberDisplayOn() const = 0;
    // The display switches of the masters' area shapes.
    virtual bool IsWorkAreaShown() const = 0;
    virtual bool IsMovableAreaShown() const = 0;
    virtual bool IsSolidAreaShown() const = 0;
    // Snapping to work-area (option 1) and movable-area (option 2) outlines.
    virtual bool GetPartOption1() const = 0;
    virtual bool GetPartOption2() const = 0;
    // Customizer event 26: the table numbers changed.
    virtual void RaiseTableNumbersChanged() = 0;
    // The fiscal year's closing month and day of the accounting figures.
    virtual void GetSettleMonthDay(std::int32_t& month, std::int32_t& day) const
    {
        month = 3;
        day = 31;
    }
};

class IPartApplication
{
public:
    virtual ~IPartApplication() = default;
    // "DispPartsString", "DispPartsStringNoTurn", "NoDispPartsStringAllLayer".
    virtual bool GetDispPartsString() const = 0;
    virtual bool GetDispPartsStringNoTurn() const = 0;
    virtual bool GetNoDispPartsStringAllLayer() const = 0;
    // The edition type a plug-in set (3 keeps storage sizes in litres).
    virtual std::int32_t GetEditionType() const = 0;
    // "CreateShowOnBaseHeightParts": footprints under parts at a base height.
    virtual bool GetCreateShowOnBaseHeightParts() const = 0;
    // Keeps a changed label font as the default of new parts ("DefaultPartsFontname").
    virtual void SetDefaultPartsFontName(const QString& name) = 0;
    // The search-hit pin named by a key; a null image when there is none.
    virtual QImage GetPinIcon(const QString& key) const = 0;
    virtual QImage GetDefaultPinIcon() const = 0;
    // Appends a line to the daily log when logging is on.
    virtual void WriteLog(const QString& line) = 0;
    // Asks for a bottom height in the placement height dialog; false on Cancel.
    virtual bool AskPartHeight(double& height) = 0;
};

// The height of a part's model surface under a plan point: the 3D side
// installs it. Without one no surface is found and callers keep the top height.
using PartSurfaceProbe = bool (*)(const skPart& part, const skPoint& point, double& height);
PartSurfaceProbe SetPartSurfaceProbe(PartSurfaceProbe probe);
PartSurfaceProbe GetPartSurfaceProbe();

namespace PartServices {
IPartDocument* Document();
IPartApplication* Application();
} // namespace PartServices
