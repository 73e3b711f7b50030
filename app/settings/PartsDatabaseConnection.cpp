/*
 * Turns the stored database settings into one SELECT text and hands it, with the connect string,
 * to the shared PartsDatabase instance. Failures come back as text for the caller to show or log.
 */
#include "app/settings/PartsDatabaseConnection.h"

#include "app/settings/AppSettings.h"
#include "document/search/PartsDatabase.h"

namespace {

// The connection kinds of the options' database page.
constexpr int kConnectOdbc = 1;
constexpr int kConnectDao = 2;

} // namespace

QString PartsDatabaseBaseQuery(const AppSettings& settings)
{
    if (!settings.dbRecordQuery.trimmed().isEmpty())
        return settings.dbRecordQuery.trimmed();
    if (settings.dbTableName.trimmed().isEmpty())
        return {};
    // The word WHERE is added here, so the stored clause must come without it: the clause "id > 5"
    // gives SELECT * FROM, the quoted table name, then WHERE id > 5.
    QString query = QStringLiteral("SELECT * FROM ") + PartsSearch::QuoteIdentifier(settings.dbTableName.trimmed());
    if (!settings.dbWhereClause.trimmed().isEmpty())
        query += QStringLiteral(" WHERE ") + settings.dbWhereClause.trimmed();
    return query;
}

QString OpenPartsDatabase(const AppSettings& settings)
{
    PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();
    // Closing first ensures that the early returns below leave no connection from earlier settings
    // in use.
    database.Close();
    if (settings.partsDatabase == 0 || settings.dbConnectKind == 0)
        return {};
    // A database file of the desktop database engine has no driver here.
    if (settings.dbConnectKind == kConnectDao)
        return QStringLiteral("parts database file %1: no driver for it").arg(settings.dbFile);
    if (settings.dbConnectKind != kConnectOdbc)
        return QStringLiteral("parts database: unknown connection kind %1").arg(settings.dbConnectKind);
    QString error;
    if (!database.Open(settings.dbConnectString, PartsDatabaseBaseQuery(settings), &error))
        return QStringLiteral("parts database not opened: ") + error;
    return {};
}
