// The database page of the drawing's parts search sheet: one row per usable field of the parts
// database's base query (a check box captioned with the field name, a "from" text, an operator
// box and a "to" text). After OK it holds the query that picks the records meeting the ticked
// rows, empty when no row is ticked.
#pragma once

#include "document/search/PartsDatabase.h"
#include "platform/ui/PropertyPage.h"

#include <array>
#include <vector>

class skPartsSearchPropDB : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1615;
    static constexpr int kMaxRows = 23;
    static constexpr unsigned IDC_FIRST_CHECK = 1514;

    struct RowIds
    {
        unsigned check, from, box, to;
    };
    static RowIds RowControls(int row);

    // One row in use: its field and what the user set.
    struct Condition
    {
        PartsSearch::DatabaseField field;
        bool checked = false;
        int op = 0;
        QString from;
        QString to;
    };
    // The base query followed by the ticked rows' clauses, every value bound; empty when no row
    // is ticked.
    static PartsSearch::DatabaseQuery BuildQuery(const QString& baseQuery, const std::vector<Condition>& rows);
    // The rows the fields give, in order: text and integer fields only, at most kMaxRows; every
    // field left out gets its message.
    static std::vector<PartsSearch::DatabaseField> UsableFields(const std::vector<PartsSearch::DatabaseField>& fields,
                                                                QWidget* owner);

    skPartsSearchPropDB();

    bool OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;

    PartsSearch::DatabaseQuery m_query;

private:
    bool buildRows();
    std::vector<PartsSearch::DatabaseField> m_fields;
};
