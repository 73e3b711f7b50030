// The parts database opened from the options at start-up: the base query from the stored record
// query or table, an ODBC connection opened read-only, and a clear reason when none can be made.
#include "app/settings/AppSettings.h"
#include "app/settings/PartsDatabaseConnection.h"
#include "document/search/PartsDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Checks first how the query text is chosen from the settings alone, then runs OpenPartsDatabase
// against a real SQLite file. The second test changes one settings object step by step, so the
// order of its steps matters.
TEST(PartsDatabaseConnection, TheBaseQueryComesFromTheRecordQueryElseTheTable)
{
    struct Case
    {
        const char* recordQuery;
        const char* table;
        const char* where;
        const char* query;
    };
    // A record query is used as it stands and the condition is dropped. A blank one, even of two
    // spaces, falls back to the table, whose name is quoted with inner quotes doubled: my "parts"
    // becomes "my ""parts""". With neither, the result is empty despite the condition.
    const Case cases[] = {
        {"SELECT id FROM parts", "ignored", "x = 1", "SELECT id FROM parts"},
        {"", "parts", "", "SELECT * FROM \"parts\""},
        {"  ", "my \"parts\"", "price > 10", "SELECT * FROM \"my \"\"parts\"\"\" WHERE price > 10"},
        {"", "", "price > 10", ""},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.dbRecordQuery = QString::fromUtf8(c.recordQuery);
        settings.dbTableName = QString::fromUtf8(c.table);
        settings.dbWhereClause = QString::fromUtf8(c.where);
        EXPECT_EQ(PartsDatabaseBaseQuery(settings), QString::fromUtf8(c.query)) << c.table;
    }
}

TEST(PartsDatabaseConnection, AnOdbcConnectionOpensOnlyWhenTheSwitchAsksForIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("parts.db"));
    // Python writes the file, so the test needs no SQLite library of its own; an exit code other
    // than 0 ends the test here.
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                                "c.execute('CREATE TABLE parts (id VARCHAR(20), name VARCHAR(40))')\n"
                                                "c.commit()"),
                                 file}),
              0);
    AppSettings settings;
    settings.dbConnectKind = 1;
    settings.dbConnectString = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(file);
    settings.dbTableName = QStringLiteral("parts");
    // OpenPartsDatabase is not handed a database, so its effect is read from this shared instance.
    PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();

    EXPECT_EQ(OpenPartsDatabase(settings), QString()) << "switch off: nothing asked";
    EXPECT_FALSE(database.IsOpen());

    settings.partsDatabase = 1;
    const QString why = OpenPartsDatabase(settings);
    // Skips just when the reason mentions a driver and nothing was opened; another failure still
    // fails the test below.
    if (why.contains(QStringLiteral("driver"), Qt::CaseInsensitive) && !database.IsOpen())
        GTEST_SKIP() << "no SQLite ODBC driver: " << why.toStdString();
    EXPECT_EQ(why, QString());
    EXPECT_TRUE(database.IsOpen());
    std::vector<PartsSearch::DatabaseField> fields;
    EXPECT_TRUE(database.ReadFields(fields));
    EXPECT_EQ(fields.size(), 2u);

    settings.dbRecordQuery = QStringLiteral("SELECT * FROM parts; DELETE FROM parts");
    // The database is open from the step before, so this also shows that a refused query leaves it
    // closed.
    EXPECT_FALSE(OpenPartsDatabase(settings).isEmpty()) << "a second statement is refused";
    EXPECT_FALSE(database.IsOpen());

    settings.dbConnectKind = 2;
    settings.dbFile = QStringLiteral("parts.mdb");
    EXPECT_TRUE(OpenPartsDatabase(settings).contains(QStringLiteral("parts.mdb")));
    EXPECT_FALSE(database.IsOpen());
    database.Close();
}
