// The accounting figures of a part the tables show: the monthly lease fee worked here, the dated
// figures from the accounting side (nothing without it), all clamped to the stored 32-bit range.
#pragma once

#include <cstdint>

class skPart;

// The attribute codes of the dated figures.
enum PartAccountingCode : std::int32_t {
    CodeBookValue = 28,
    CodeLeaseTotal = 35,
    CodeRemainingMonths = 36,
    CodeRemainingLease = 37,
    CodeAccumulatedDepreciation = 38,
    CodeLeaseAsset = 39,
    CodeLeaseLiability = 40,
};

// 100 yen for every started 10,000 of the acquisition price times the lease rate (percent).
std::int32_t MonthlyLeaseFee(const skPart& part);
// The figure at today's date; 0 without the accounting side.
std::int32_t AccountingFigure(const skPart& part, PartAccountingCode code);
