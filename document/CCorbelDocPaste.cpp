/*
 * Puts pasted objects on the current layer while the paste list holds its own data, and empties
 * that list again.
 */
#include "document/CCorbelDoc.h"

void CCorbelDoc::SetPastedObjectsLayer(skPrimitiveList& list)
{
    if (!m_paste.m_bOwnData)
        return;
    const std::int32_t layer = GetCurrentLayer();
    list.ForEach([layer](skPrimitive* object) { object->m_layer = layer; });
}

void CCorbelDoc::ClearPasteList()
{
    m_paste.m_pPasteList->DeleteAll();
    m_paste.m_Width = m_paste.m_Height = 0.0;
    m_paste.m_bOwnData = false;
}
