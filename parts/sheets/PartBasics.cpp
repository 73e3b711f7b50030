/*
 * Copies a part's present values into the value members of a change record, so that a page can
 * start from them. Only the values are written and no change flag is touched, so the caller should
 * pass a fresh record if its flags are to be 0.
 */
#include "parts/sheets/PartBasics.h"

#include "core/PartAttrChange.h"
#include "parts/part/skPart.h"

void ReadPartBasics(const skPart& part, PartAttrChange& v)
{
    v.managementID.value = part.GetManagementID();
    v.maker.value = part.GetMakerCopy();
    v.name1.value = part.GetName1Copy();
    v.productNumber.value = part.GetProductNumberCopy();
    v.spec.value = part.GetSpecText();
    v.remarks1.value = part.GetRemarks1Copy();
    v.remarks2.value = part.GetRemarks2Copy();
    v.attribText[kOtherTextIndex].value = part.m_attribText[kOtherTextIndex];
    v.price.value = part.m_price;
    v.watt.value = part.m_watt;
    v.currentStorage.value = part.m_currentStorage;
    v.storageSize.value = part.GetStorageSize();
    v.total.value = part.IsCountedInTotal() ? 1 : 0;
    // The page has one lock value for two states: it is 1 only when the part is both locked and
    // position-locked, and 0 when just one holds.
    v.lock.value = part.IsLocked() && part.IsPositionLocked() ? 1 : 0;
    part.GetSize(v.width.value, v.depth.value);
    v.height.value = part.GetHeight();
    v.autoHeight.value = part.m_autoHeight ? 1 : 0;
    v.bottomHeight.value = part.m_bottomHeight;
    v.color.value = part.m_color;
}
