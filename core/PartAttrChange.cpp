#include "core/PartAttrChange.h"

PartAttrChange::PartAttrChange()
{
    // The embedded record starts cleared too: no codes, no font, no size.
    attrDisp.m_fontName.clear();
    attrDisp.m_size = 0.0;
}
