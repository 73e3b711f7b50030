// The basic information page of one part's sheet (template 1578): catalogue
// texts, price, power, storage, totals and lock, the three sizes, the
// placement height and the plan colour, and the storage-contents button.
#pragma once

#include "core/PartAttrChange.h"
#include "parts/sheets/PartSheetFields.h"
#include "platform/ui/PropertyPage.h"

#include <QString>

#include <cstdint>
#include <functional>

class CColorPicker;
class skPart;
struct PartSheetSettings;

class skSinglePartPropPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1578;
    static constexpr unsigned IDC_STORAGE_CONTENTS = 1864;

    skSinglePartPropPage(const skPart& part, const PartSheetSettings& settings);

    // Every value with its flag set; the placement height only while
    // automatic is off. A size whose text was not touched is left out, so
    // that it keeps its exact value.
    void FillChange(PartAttrChange& change) const;

    // The values of the texts, numbers, boxes and colour; the lengths below.
    PartAttrChange m_values;
    SheetLength m_width, m_depth, m_height, m_bottomHeight;
    QString m_areas;
    int m_heightWasZero = 0;
    int m_colorEnabled = 0;
    bool m_storageContentsRequested = false;
    // Asked before the sheet closes for the storage-contents window (empty: yes).
    std::function<bool()> m_confirmStorageContents;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnStorageContents();
    void EnableBottomHeight();

    std::int32_t m_editionType;
    SheetLength m_openedWidth, m_openedDepth, m_openedHeight;
    CColorPicker* m_picker = nullptr;
};
