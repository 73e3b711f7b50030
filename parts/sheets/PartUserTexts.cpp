/*
 * Copies the texts in kEntries order, which is not the attribute order: slot 5, for example, comes
 * from attribute text 7.
 */
#include "parts/sheets/PartUserTexts.h"

#include "parts/part/skPart.h"

std::array<QString, 11> PartUserTexts::Read(const skPart& part)
{
    std::array<QString, 11> texts;
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        texts[i] = part.m_attribText[std::size_t(kEntries[i].textIndex)];
    return texts;
}
