// The program's parts database: one ODBC connection, opened read-only, and the base query whose
// records the database search filters. The connection settings belong to the application, which
// opens the connection when its parts-database switch is on; without it the database search is
// simply not offered.
//
// Only reading ever reaches the database: the base query must be one SELECT statement (checked
// when the connection opens), the conditions are added after it with quoted field names and
// bound values, nothing else is ever sent, and the connection itself asks the driver for
// read-only access.
#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace PartsSearch {

// Field kinds of the database rows: text, the two integer kinds; anything else is unusable.
enum FieldKind { FieldText = 10, FieldInteger = 3, FieldLong = 4, FieldUnusable = -1 };

struct DatabaseField
{
    QString name;
    int kind = FieldUnusable;
};

// A query the search runs: its text with "?" for every value, and the values in order.
struct DatabaseQuery
{
    QString text;
    QVariantList values;
    bool isEmpty() const { return text.isEmpty(); }
};

// Whether a query text is one SELECT statement and nothing more (no second statement after a
// semicolon, no comment that could hide one, no INTO that would write the records somewhere).
bool IsSingleSelect(const QString& query);

// A field name as an identifier of the query: in double quotes, its own double quotes doubled.
QString QuoteIdentifier(const QString& name);

class PartsDatabase
{
public:
    static PartsDatabase& Instance();

    // Opens the connection through the ODBC driver with the connection string (a data source
    // name or a "DRIVER=..." string); false, with the reason, when the base query is no single
    // SELECT or the driver refuses. An open connection is closed first.
    bool Open(const QString& connectionString, const QString& baseQuery, QString* error = nullptr);
    void Close();
    bool IsOpen() const;
    const QString& BaseQuery() const { return m_baseQuery; }

    // The fields of the base query's records; false when the query cannot be run.
    bool ReadFields(std::vector<DatabaseField>& fields) const;

    // Runs the query and gives the value of its "id" field (the last field of that name, else the
    // first field) for every record; false when it cannot be run.
    bool ReadIds(const DatabaseQuery& query, std::vector<QString>& ids) const;

private:
    PartsDatabase() = default;
    QString m_baseQuery;
    bool m_open = false;
};

} // namespace PartsSearch
