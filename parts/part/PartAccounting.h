// The depreciation and lease figures a part shows through its attribute
// codes come from the accounting side installed here: the parts' own
// (PartDepreciation.h) unless another is set; with none installed those codes
// show nothing and a lease keeps its interest rate.
#pragma once

#include <QString>

#include <cstdint>

class skPart;

class IPartAccounting
{
public:
    virtual ~IPartAccounting() = default;
    // The short name of the part's method under the rules of its acquisition date.
    virtual QString GetDepreciationMethodText(const skPart& part) const = 0;
    // The yen or month figure of attribute code 28 or 34 to 41, at today's date.
    virtual std::int32_t GetAccountingValue(const skPart& part, std::int32_t code) const = 0;
    // Derives and stores the lease's interest rate; 1 when a rate was found.
    virtual int ComputeLeaseInterestRate(skPart& part) const = 0;
};

IPartAccounting* GetPartAccounting();
IPartAccounting* SetPartAccounting(IPartAccounting* accounting);
