// The accounting figures of a part the tables show, from the accounting side the parts have
// installed (nothing without one), in the stored 32-bit range.
#pragma once

#include <cstdint>

class skPart;

// The attribute codes of the dated figures.
enum PartAccountingCode : std::int32_t {
    CodeBookValue = 28,
    CodeMonthlyLeaseFee = 34,
    CodeLeaseTotal = 35,
    CodeRemainingMonths = 36,
    CodeRemainingLease = 37,
    CodeAccumulatedDepreciation = 38,
    CodeLeaseAsset = 39,
    CodeLeaseLiability = 40,
};

// The figure at today's date; 0 without the accounting side.
std::int32_t AccountingFigure(const skPart& part, PartAccountingCode code);
