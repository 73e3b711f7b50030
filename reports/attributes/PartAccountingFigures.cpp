/*
 * Asks the installed accounting interface for one figure of a part, giving 0 while none is
 * installed.
 */
#include "reports/attributes/PartAccountingFigures.h"

#include "parts/part/PartAccounting.h"
#include "parts/part/skPart.h"

std::int32_t AccountingFigure(const skPart& part, PartAccountingCode code)
{
    const IPartAccounting* accounting = GetPartAccounting();
    return accounting ? accounting->GetAccountingValue(part, code) : 0;
}
