// What placed island patterns ask of the open document: its array of pattern
// masters, which owns them, and its part masters, which generated parts use.
#pragma once

class skLayoutMaster;
class skPartMasterArray;

class ILayoutDocument
{
public:
    virtual ~ILayoutDocument() = default;
    // The document takes the master over; an equal one already there is kept (the given one
    // deleted unless it is that one). The master's index.
    virtual int AddLayoutMaster(skLayoutMaster* master) = 0;
    // The master at the index; null outside the array.
    virtual skLayoutMaster* GetLayoutMaster(int index) const = 0;
    virtual skPartMasterArray& GetPartMasters() = 0;
};
