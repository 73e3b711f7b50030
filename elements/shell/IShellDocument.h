// What ceilings, beams and pillars ask of the open document beyond the
// model's common services: the lock switches that make all elements of their
// class not editable (palette check boxes or plug-in switches), and the
// current ceiling settings that new ceilings take. A document without it
// locks nothing and gives the settings' defaults.
#pragma once

#include <QString>

#include <cstdint>

// A ceiling's values: name, height method (0 automatic, 1 manual), height,
// thickness and the colour-table entries of the upper and the lower slab.
struct skCeilingValues
{
    QString name;
    std::int32_t heightMethod = 0;
    double height = 0.0;
    double thickness = 0.0;
    std::int32_t colorUpper = 0;
    std::int32_t colorLower = 0;
};

class IShellDocument
{
public:
    enum Lock { LockCeilings, LockBeams, LockPillars };
    virtual ~IShellDocument() = default;
    virtual bool IsLocked(Lock lock) const = 0;
    // The settings the ceiling input mode and the rooms give new ceilings.
    virtual skCeilingValues GetCeilingSettings() const = 0;
};

// Whether the open document holds the lock on.
bool IsShellLocked(IShellDocument::Lock lock);
