#include "reports/attributes/PartAccountingFigures.h"

#include "parts/part/PartAccounting.h"
#include "parts/part/skPart.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t MonthlyLeaseFee(const skPart& part)
{
    const double product = double(part.m_acquisitionPrice) * part.m_leaseRate;
    if (!std::isfinite(product) || product <= 0)
        return 0;
    const auto truncated = std::int64_t(std::min(product, 9.0e18));
    const std::int64_t fee = 100 * ((truncated + 9999) / 10000);
    return std::int32_t(std::min<std::int64_t>(fee, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AccountingFigure(const skPart& part, PartAccountingCode code)
{
    const IPartAccounting* accounting = GetPartAccounting();
    return accounting ? accounting->GetAccountingValue(part, code) : 0;
}
