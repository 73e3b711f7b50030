/*
 * Keeps one named Qt SQL connection and runs the search's queries on it. Open has to succeed
 * before ReadFields or ReadIds deliver anything. Both hand their query to runQuery, which checks
 * the text, binds the values and executes it. The connection itself sits in Qt's registry under
 * kConnectionName; the object holds only the base query and a flag.
 */
#include "document/search/PartsDatabase.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PartsSearch {

namespace {

const QString kConnectionName = QStringLiteral("tessaro-parts-database");

QSqlDatabase connection()
{
    // The false keeps Qt from opening the connection on lookup, so IsOpen can report a closed one
    // as closed.
    return QSqlDatabase::database(kConnectionName, false);
}

int kindOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: return FieldText;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int: return FieldInteger;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldLong;
    default: return FieldUnusable;
    }
}

// Runs a read-only query; the query is left on its first record when there is one.
bool runQuery(QSqlQuery& query, const DatabaseQuery& request)
{
    if (!IsSingleSelect(request.text))
        return false;
    // Has to be set before the query is executed. Records can then only be walked once from front
    // to back, which is all ReadIds does.
    query.setForwardOnly(true);
    if (!query.prepare(request.text))
        return false;
    for (const QVariant& value : request.values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

bool IsSingleSelect(const QString& query)
{
    const QString text = query.trimmed();
    if (!text.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
        return false;
    // Quoted parts may hold anything; outside them no statement end or comment may appear, nor
    // INTO, which makes some databases write the records into a table.
    QChar quote;
    // Collects the text outside quotes, with one space for each quoted part, so a field quoted as
    // "into" does not trip the INTO test below.
    QString unquoted;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A doubled quote needs no case of its own: in 'it''s' the second quote closes the
            // part and the third opens a new one at once.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            unquoted += u' ';
            continue;
        }
        // Even a single semicolon at the very end is refused, so "SELECT * FROM a;" does not pass.
        if (c == u';' || c == u'\\' || (c == u'-' && text.mid(i, 2) == QStringLiteral("--"))
            || (c == u'/' && text.mid(i, 2) == QStringLiteral("/*")))
            return false;
        unquoted += c;
    }
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    // A quote still open at the end is refused too, since the rest of the text went unchecked.
    return quote.isNull() && !unquoted.contains(into);
}

QString QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

PartsDatabase& PartsDatabase::Instance()
{
    static PartsDatabase database;
    return database;
}

bool PartsDatabase::Open(const QString& connectionString, const QString& baseQuery, QString* error)
{
    // Frees the connection name for addDatabase and clears the flag, so a failed Open leaves the
    // database closed.
    Close();
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!IsSingleSelect(baseQuery))
        return fail(QStringLiteral("the base query is not a single SELECT statement"));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return fail(QStringLiteral("the ODBC driver of Qt SQL is not installed"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConnectionName);
    db.setDatabaseName(connectionString);
    // Connection options take effect only when they are set before open().
    db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        // removeDatabase expects that no QSqlDatabase object still uses the connection, so the
        // local one is emptied first. The error text is read before that because it would be lost.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnectionName);
        return fail(reason);
    }
    m_baseQuery = baseQuery.trimmed();
    m_open = true;
    return true;
}

void PartsDatabase::Close()
{
    if (QSqlDatabase::contains(kConnectionName)) {
        connection().close();
        QSqlDatabase::removeDatabase(kConnectionName);
    }
    m_open = false;
    m_baseQuery.clear();
}

bool PartsDatabase::IsOpen() const
{
    // The flag is tested first, so the registry is not asked for a connection that was never
    // added.
    return m_open && connection().isOpen();
}

bool PartsDatabase::ReadFields(std::vector<DatabaseField>& fields) const
{
    fields.clear();
    if (!IsOpen())
        return false;
    QSqlQuery query(connection());
    if (!runQuery(query, {m_baseQuery, {}}))
        return false;
    // The record describes the columns, so the fields are known even when the query gives no rows.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        fields.push_back({record.fieldName(i), kindOf(record.field(i))});
    return true;
}

bool PartsDatabase::ReadIds(const DatabaseQuery& request, std::vector<QString>& ids) const
{
    ids.clear();
    if (!IsOpen())
        return false;
    QSqlQuery query(connection());
    if (!runQuery(query, request))
        return false;
    const QSqlRecord record = query.record();
    int idField = 0;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) == QStringLiteral("id"))
            idField = i;
    // After execution the query stands before its first record, so the first next() reaches it and
    // none is skipped.
    while (query.next())
        ids.push_back(query.value(idField).toString());
    return true;
}

} // namespace PartsSearch
