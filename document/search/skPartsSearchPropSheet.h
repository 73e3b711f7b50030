// The drawing's parts search sheet: the information page, and the database page when the parts
// database is open and its base query can be read. Shown without an Apply button.
#pragma once

#include "document/search/skPartsSearchPropDB.h"
#include "document/search/skPartsSearchPropInfo.h"
#include "platform/ui/PropertySheet.h"

#include <memory>

// The pages live in a base of their own that is destroyed after the sheet, which lets go of
// its pages in its destructor.
struct PartsSearchSheetPages
{
    explicit PartsSearchSheetPages(bool compact) : m_info(compact) {}
    skPartsSearchPropInfo m_info;
    std::unique_ptr<skPartsSearchPropDB> m_database;
};

class skPartsSearchPropSheet : private PartsSearchSheetPages, public CPropertySheet
{
public:
    // `compact` picks the compact information page (the application's DrawingPartsSearchType).
    skPartsSearchPropSheet(const QString& caption, bool compact, QWidget* parent = nullptr);

    // Whether the application asks for the compact information page.
    static bool CompactInformationPage();

    skPartsSearchPropInfo& Info() { return m_info; }
    skPartsSearchPropDB* Database() { return m_database.get(); }
};
