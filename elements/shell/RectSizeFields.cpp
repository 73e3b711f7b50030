/*
 * Exchanges a width and a depth with their edit fields, checking each range right after that
 * field's own transfer.
 */
#include "elements/shell/RectSizeFields.h"

#include "platform/ui/DataExchange.h"
#include "uikit/DataExchange.h"

void RectSizeFields::Exchange(CDataExchange* pDX, double& width, double& depth)
{
    DDX_TextScaled(IDC_WIDTH, 1.0, pDX, width);
    DDV_MinMaxDouble(pDX, width, kMinSize, kMaxSize);
    DDX_TextScaled(IDC_DEPTH, 1.0, pDX, depth);
    DDV_MinMaxDouble(pDX, depth, kMinSize, kMaxSize);
}
