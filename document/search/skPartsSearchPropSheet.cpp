/*
 * Builds the parts search sheet, which has the information page in every case and the database
 * page only when the parts database is open and its fields can be read.
 */
#include "document/search/skPartsSearchPropSheet.h"

#include "document/search/PartsDatabase.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/MessageBox.h"

skPartsSearchPropSheet::skPartsSearchPropSheet(const QString& caption, bool compact, QWidget* parent)
    : PartsSearchSheetPages(compact), CPropertySheet(caption, parent)
{
    SetApplyButton(false);
    AddPage(&m_info);
    const PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();
    if (!database.IsOpen())
        return;
    // This read only decides whether the page is added; the page reads the fields itself when it
    // is activated.
    std::vector<PartsSearch::DatabaseField> fields;
    if (!database.ReadFields(fields)) {
        platform::ui::ShowMessageBox(parent, QString::fromUtf16(u"データベースのフィールド情報の取得に失敗しました。"),
                                     QString());
        return;
    }
    m_database = std::make_unique<skPartsSearchPropDB>();
    AddPage(m_database.get());
}

bool skPartsSearchPropSheet::CompactInformationPage()
{
    // A missing section or value counts as 0 and gives false.
    const auto section = platform::registry::openApplicationSection(u"Others");
    return section && section->readDword(u"DrawingPartsSearchType").value_or(0) != 0;
}
