/*
 * Empties the caller's list of field definitions in place.
 */
#include "app/services/StorageContentsFields.h"

void FreeStorageContentsFields(StorageContentsFieldArray& fields)
{
    fields.clear();
}
