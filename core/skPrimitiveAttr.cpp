/*
 * Supplies the runtime class record that AcceptsAttr tests attribute records against.
 */
#include "core/skPrimitiveAttr.h"

TESSARO_IMPLEMENT_DYNAMIC(skPrimitiveAttr, CObject)
