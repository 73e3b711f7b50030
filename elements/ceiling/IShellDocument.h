// What ceilings, beams and pillars ask of the open document beyond the
// model's common services: the lock switches that make all elements of their
// class not editable (palette check boxes or plug-in switches). A document
// without it locks nothing.
#pragma once

class IShellDocument
{
public:
    enum Lock { LockCeilings, LockBeams, LockPillars };
    virtual ~IShellDocument() = default;
    virtual bool IsLocked(Lock lock) const = 0;
};

// Whether the open document holds the lock on.
bool IsShellLocked(IShellDocument::Lock lock);
