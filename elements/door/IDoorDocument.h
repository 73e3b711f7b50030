// What doors and windows ask of the open document and of the application beyond the model's
// common services. The document answers IDoorDocument next to IModelDocument, the application
// IDoorApplication next to IModelApplication; without them a door finds no catalogue, its
// oldest archive form cannot be read and its height rule asks nobody.
#pragma once

#include <QString>

class skDoorMaster;
class skPrimitive;
class skDoorMasterArray;

class IDoorDocument
{
public:
    virtual ~IDoorDocument() = default;
    // The entries the document's doors use, to which they refer by index.
    virtual skDoorMasterArray& GetDoorMasters() = 0;
    // Whether the 3D window is open, and the 3D window's building of one object anew (its
    // objects are released first by the caller).
    virtual bool Has3DWindow() const { return false; }
    virtual void MakeObject3D(skPrimitive& object) { (void)object; }
};

class IDoorApplication
{
public:
    virtual ~IDoorApplication() = default;
    // The catalogue read from cbfit.dat at start-up.
    virtual const skDoorMasterArray& GetFittingCatalogue() const = 0;
    // The placement-height dialog preset with a value: true and the entered value on OK.
    virtual bool AskPlacementHeight(double preset, double& value)
    {
        (void)preset, (void)value;
        return false;
    }
    // The catalogue kind and number that the 3D engine reads from a model file; false when it
    // cannot read them.
    virtual bool ReadModelTypeInfo(const QString& path, int& kind, int& number)
    {
        (void)path, (void)kind, (void)number;
        return false;
    }
    // The type-definition table of a kind: the fifth field (a catalogue number) of the row whose
    // first field is the number; -1 without such a row.
    virtual int LookupCatalogueNumber(int kind, int number) const
    {
        (void)kind, (void)number;
        return -1;
    }
};

namespace DoorServices {

// The installed document's and application's door services, or null.
IDoorDocument* Document();
IDoorApplication* Application();
// The application's catalogue, or null without one.
const skDoorMasterArray* FittingCatalogue();

// The document's AddDoorMaster: an equal entry of the array (same default size and model data)
// is reused and the given one deleted (unless it is that very entry); else the entry is
// appended. The index, and the entry kept through out when given.
int AddDoorMaster(skDoorMasterArray& masters, skDoorMaster* entry, skDoorMaster** out);

} // namespace DoorServices
