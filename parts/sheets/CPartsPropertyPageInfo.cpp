/*
 * Builds a property page from a given template and carries a part's plan colour through it. Create
 * copies the colour state into the page, OnInitDialog sets up the picker, the data exchange ties
 * the picker to m_color, and GetPartColor turns the result back into the part's form.
 */
#include "parts/sheets/CPartsPropertyPageInfo.h"

#include "parts/part/skPart.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"

CPartsPropertyPageInfo::CPartsPropertyPageInfo(unsigned templateId) : CPropertyPage(templateId) {}

CPartsPropertyPageInfo* CPartsPropertyPageInfo::Create(const skPart& part, unsigned templateId,
                                                       unsigned placeholderId, InitCallback onInit)
{
    auto* page = new CPartsPropertyPageInfo(templateId);
    page->m_colorSwitch = part.HasHatch() ? 1 : 0;
    // Any negative part colour becomes the automatic entry, and GetPartColor gives it back as -1.
    page->m_color = part.m_color < 0 ? CColorPicker::kAutomatic : std::uint32_t(part.m_color);
    page->m_placeholderId = placeholderId;
    page->m_onInit = onInit;
    return page;
}

std::int32_t CPartsPropertyPageInfo::GetPartColor() const
{
    return m_color == CColorPicker::kAutomatic ? -1 : std::int32_t(m_color);
}

void CPartsPropertyPageInfo::DoDataExchange(CDataExchange* pDX)
{
    DDX_ColorPicker(pDX, m_picker, m_color);
}

bool CPartsPropertyPageInfo::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A placeholder ID of 0 means no picker. m_picker is still null while the base class
    // initialises, so the colour is set on it here.
    if (m_placeholderId && (m_picker = InstallColorPicker(*this, m_placeholderId))) {
        m_picker->SetAutomaticText(platform::ui::LoadString(CColorPicker::kIdsAutomatic));
        m_picker->SetColor(m_color);
        m_picker->setEnabled(m_colorSwitch != 0);
    }
    if (m_onInit)
        m_onInit(std::uint64_t(winId()));
    return true;
}
