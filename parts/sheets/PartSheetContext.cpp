/*
 * Makes the sheet through the context's createSheet hook, or a plain one without it, and turns off
 * Apply. The hook must not return null.
 */
#include "parts/sheets/PartSheetContext.h"

#include "platform/ui/PropertySheet.h"

std::unique_ptr<CPropertySheet> CreatePartSheet(const PartSheetContext& context, unsigned caption)
{
    std::unique_ptr<CPropertySheet> sheet = context.createSheet ? context.createSheet(caption, context.parent)
                                                                : std::make_unique<CPropertySheet>(caption, context.parent);
    sheet->SetApplyButton(false);
    return sheet;
}
