#pragma once
// The part master as the part-file extension blocks read and write it: the catalogue texts and
// sizes of the properties block, the plan symbol, the area shapes and areas, the pick points,
// the height rule and the key/value data. The part master derives from it.

#include "core/geometry/skRect.h"
#include "platform/classlib/ObArray.h"
#include "platform/classlib/TypedPtr.h"

#include <QString>

#include <cstdint>

class skPrimitive;

using PrimitiveArray = CTypedPtrArray<CObArray, skPrimitive*>;

class PartFileMaster
{
public:
    PartFileMaster() = default;
    // Deletes the objects of its arrays.
    virtual ~PartFileMaster();
    PartFileMaster(const PartFileMaster&) = delete;
    PartFileMaster& operator=(const PartFileMaster&) = delete;

    // The key/value data, in its own archive form (block 108).
    virtual CObject& KeyValueData() = 0;
    // A new pick point of the class registered as "skPickPoint"; null while there is none.
    virtual skPrimitive* NewPickPoint() const;
    // Moves the plan symbols and pick points to the origin and scales them to width by depth
    // (box sides below 1 count as 1); the plan box becomes (0, 0) to (width, depth).
    virtual void FitSymbolsToSize(double width, double depth);

    // Appends a pick point, which the master owns from then on; its index.
    qsizetype AddPickPoint(skPrimitive* point);

    std::int32_t Reverse = 0;
    std::int32_t Kind = 0;
    QString Class1, Class2, Maker, Name1, Name2, Number1, Number2, Color, Spec;
    std::int32_t Total = 1; // 1: counted in the parts tallies
    double Width = 0, Depth = 0, Height = 0;
    QString Price = QStringLiteral("0");
    QString SizeInfo;
    double Watt = 0;
    std::uint32_t PropertyCode = 0; // the value after the price, carried unchanged
    PrimitiveArray Symbols;
    skRect PlanBox;
    CObArray SolidAreaShapes, WorkAreaShapes, MovableAreaShapes; // polygons
    PrimitiveArray PickPoints;
    double SolidArea = 0, WorkArea = 0, MovableArea = 0; // square metres
    double AllowedStorage = 0;
    std::int32_t PlacementKind = 1;  // height-setting mode 0 to 4
    double PlacementHeight = 0;      // reference placement height, mm
};

// Deletes the objects of an array and empties it.
void ClearObArray(CObArray& array);
