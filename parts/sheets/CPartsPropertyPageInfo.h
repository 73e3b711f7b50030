// The page a plug-in puts on a part's property sheet: the plug-in's own
// template, one of whose controls may give way to a colour picker for the
// part's plan colour; the plug-in's callback gets the page's window once the
// page is built.
#pragma once

#include "platform/ui/PropertyPage.h"

#include <cstdint>

class CColorPicker;
class skPart;

class CPartsPropertyPageInfo : public CPropertyPage
{
public:
    using InitCallback = void (*)(std::uint64_t window);

    explicit CPartsPropertyPageInfo(unsigned templateId);
    // A page for the part: the picker is usable when the part's symbol has a
    // hatch, and holds the part's colour (CColorPicker::kAutomatic for none).
    static CPartsPropertyPageInfo* Create(const skPart& part, unsigned templateId, unsigned placeholderId,
                                          InitCallback onInit);
    // The colour as a part keeps it: -1 for the automatic entry.
    std::int32_t GetPartColor() const;

    int m_colorSwitch = 0;
    std::uint32_t m_color = 0;
    unsigned m_placeholderId = 0;
    InitCallback m_onInit = nullptr;

protected:
    bool OnInitDialog() override;
    // The picker's colour is the page's.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_picker = nullptr;
};
