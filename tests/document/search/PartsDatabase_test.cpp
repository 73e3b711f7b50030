// The database search: the query the database page builds (every value bound, field names
// quoted), the fields it offers, the read-only rule for the queries, and the search over an
// SQLite database reached through ODBC.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "support/Waits.h"

#include "document/DocCommandIds.h"
#include "document/search/DrawingPartsSearch.h"
#include "document/search/PartsDatabase.h"
#include "document/search/PartsSearchState.h"
#include "document/search/skPartsSearchPropSheet.h"
#include "document/search/skPartsSearchPropDB.h"
#include "parts/part/skPart.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlDatabase>
#include <QTimer>
#include <QSqlQuery>

using namespace doctest;
using PartsSearch::DatabaseField;

namespace {

// Makes a ticked row. The second bound stays empty unless given, since only a between condition
// needs it.
skPartsSearchPropDB::Condition condition(const char* field, int kind, int op, const char* from, const char* to = "")
{
    return {{QString::fromUtf8(field), kind}, true, op, QString::fromUtf8(from), QString::fromUtf8(to)};
}

TEST(PartsDatabaseQuery, TickedRowsBecomeClausesWithBoundValues)
{
    const QString base = QStringLiteral("SELECT * FROM cbpro_dbinfo");
    // Operator 2 depends on the field's kind. For text it means contains: LIKE with the value
    // wrapped in percent signs. For a number it means between and takes two placeholders. The
    // values must follow the order of the question marks, here "%desk%", 100, 200.
    const PartsSearch::DatabaseQuery query = skPartsSearchPropDB::BuildQuery(
        base, {condition("NAME", PartsSearch::FieldText, 2, "desk"), condition("PRICE", PartsSearch::FieldInteger, 2, "100", "200")});
    EXPECT_EQ(query.text, base + QStringLiteral(" WHERE \"NAME\" LIKE ? AND \"PRICE\" BETWEEN ? AND ? "));
    EXPECT_EQ(query.values, (QVariantList{QStringLiteral("%desk%"), 100LL, 200LL}));

    struct Case
    {
        int kind;
        int op;
        const char* clause;
    };
    // The operator numbers are those of the in-memory conditions, turned into SQL. Operator 2 is
    // absent because the query above covers it for both kinds. The blank after each question mark
    // is part of the expected text.
    const Case cases[] = {
        {PartsSearch::FieldText, 0, " = ? "},     {PartsSearch::FieldText, 1, " <> ? "},
        {PartsSearch::FieldText, 3, " NOT LIKE ? "}, {PartsSearch::FieldLong, 0, " = ? "},
        {PartsSearch::FieldLong, 1, " <> ? "},    {PartsSearch::FieldLong, 3, " >= ? "},
        {PartsSearch::FieldLong, 4, " <= ? "},    {PartsSearch::FieldLong, 5, " > ? "},
        {PartsSearch::FieldLong, 6, " < ? "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skPartsSearchPropDB::BuildQuery(QStringLiteral("S"), {condition("F", c.kind, c.op, "1")}).text,
                  QStringLiteral("S WHERE \"F\"") + QLatin1String(c.clause))
            << c.kind << " " << c.op;
}

TEST(PartsDatabaseQuery, TypedValuesAndFieldNamesNeverBecomeQueryText)
{
    // A quote inside a field name is doubled within the identifier's quotes, so a"b becomes "a""b"
    // and cannot end the name early. The text value keeps its own quotes unchanged, because it
    // travels in the value list and is never parsed as SQL.
    const PartsSearch::DatabaseQuery query = skPartsSearchPropDB::BuildQuery(
        QStringLiteral("SELECT * FROM t"), {condition("a\"b", PartsSearch::FieldText, 0, "x' OR '1'='1"),
                                            condition("N", PartsSearch::FieldInteger, 3, "1; DROP TABLE t")});
    EXPECT_EQ(query.text, QStringLiteral("SELECT * FROM t WHERE \"a\"\"b\" = ? AND \"N\" >= ? "));
    // QVariant compares numbers of different types by value, so 1.0 here also equals a bound
    // integer 1.
    EXPECT_EQ(query.values, (QVariantList{QStringLiteral("x' OR '1'='1"), 1.0}))
        << "a number row binds the number its text starts with";

    auto unticked = condition("NAME", PartsSearch::FieldText, 0, "desk");
    unticked.checked = false;
    EXPECT_TRUE(skPartsSearchPropDB::BuildQuery(QStringLiteral("SELECT * FROM t"), {unticked}).isEmpty())
        << "no ticked row: no query";
}

TEST(PartsDatabaseQuery, OnlyASingleSelectIsAccepted)
{
    // The query must begin with SELECT, in either case and after optional blanks. A semicolon, a
    // comment mark or the word INTO refuses it, but not inside a quoted literal: 'a;b' and 'put
    // into' pass. INTO matters because SELECT INTO creates a table. A literal left open is refused
    // too, as its end cannot be told.
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM cbpro_dbinfo", true},
        {"  select id FROM t WHERE name = 'a;b'", true},
        {"SELECT * FROM t; DROP TABLE t", false},
        {"SELECT * FROM t -- and more", false},
        {"SELECT * FROM t /* x */", false},
        {"DELETE FROM t", false},
        {"SELECT * INTO copy FROM t", false},
        {"SELECT * FROM t WHERE note = 'put into'", true},
        {"SELECT * FROM t WHERE n = 'open", false},
        {"", false},
    };
    for (const auto& [query, accepted] : cases)
        EXPECT_EQ(PartsSearch::IsSingleSelect(QString::fromUtf8(query)), accepted) << query;
}

class PartsDatabaseTest : public DocumentTest
{
protected:
    // Builds a small SQLite database for each test and leaves its connection string in connection.
    // A skip raised here keeps the test body from running, so machines without the ODBC drivers
    // report a skip and not a failure.
    void SetUp() override
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            GTEST_SKIP() << "Qt SQL's ODBC driver is not installed";
        connection = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(path(QStringLiteral("parts.db")));
        {
            // The inner block ends the lives of the query and the database handle before
            // removeDatabase is called. Qt requires this: a connection removed while such objects
            // still exist is reported as in use, and they stop working.
            QSqlDatabase setup = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("setup"));
            setup.setDatabaseName(connection);
            if (!setup.open())
                GTEST_SKIP() << "the SQLite ODBC driver is not installed";
            QSqlQuery q(setup);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE cbpro_dbinfo (id VARCHAR(20), name VARCHAR(40), "
                                              "price INTEGER, weight DOUBLE)")));
            // The inserts leave weight null. The column exists for its type, which the database
            // page cannot offer as a search field.
            for (const char* row : {"('D-1', 'desk', 100)", "('D-2', 'desk large', 250)", "('C-1', 'chair', 50)"})
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO cbpro_dbinfo (id, name, price) VALUES ") + QLatin1String(row)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    }
    // The database object is shared by the whole process, so a connection left open would carry
    // over into the next test.
    void TearDown() override { PartsSearch::PartsDatabase::Instance().Close(); }

    // Counts the table's rows through a connection of its own, independent of the one under test.
    // The result stays -1 when a step fails, so a failure cannot pass for an empty table.
    int rowCount()
    {
        int rows = -1;
        {
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("check"));
            check.setDatabaseName(connection);
            if (check.open()) {
                QSqlQuery q(check);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM cbpro_dbinfo")) && q.next())
                    rows = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return rows;
    }
    // Places a part on the current layer with the given spec, the text that a record's id is
    // compared with.
    skPart* part(const char* spec)
    {
        auto* p = new skPart();
        p->m_layer = document->GetCurrentLayer();
        p->SetSpec(QString::fromUtf8(spec));
        add(p);
        return p;
    }

    QString connection;
};

TEST_F(PartsDatabaseTest, FieldsOfTheBaseQueryGiveTheRowsAndTheRestAreReported)
{
    PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();
    QString error;
    // The second statement makes Open refuse the base query, and the refusal must leave the
    // database closed. The valid query then opens the same object.
    EXPECT_FALSE(database.Open(connection, QStringLiteral("SELECT * FROM cbpro_dbinfo; DELETE FROM cbpro_dbinfo"), &error));
    EXPECT_FALSE(database.IsOpen());
    ASSERT_TRUE(database.Open(connection, QStringLiteral("SELECT * FROM cbpro_dbinfo"), &error)) << error.toStdString();
    std::vector<DatabaseField> fields;
    ASSERT_TRUE(database.ReadFields(fields));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].kind, PartsSearch::FieldText);
    // Either integer kind is accepted, because how an INTEGER column is reported depends on the
    // driver.
    EXPECT_TRUE(fields[2].kind == PartsSearch::FieldInteger || fields[2].kind == PartsSearch::FieldLong);

    // A field of another type is reported and the following ones move up.
    const std::vector<DatabaseField> offered = {{QStringLiteral("id"), PartsSearch::FieldText},
                                                {QStringLiteral("weight"), PartsSearch::FieldUnusable},
                                                {QStringLiteral("price"), PartsSearch::FieldLong}};
    const std::vector<DatabaseField> rows = skPartsSearchPropDB::UsableFields(offered, nullptr);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, QStringLiteral("price"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("DBの「weight」が読み込めるデータ型ではありません。")});
    boxes.clear();
    // The page has 23 rows, so 30 usable fields are cut to 23. One message covers the cut; there
    // is not one for each of the seven fields left out.
    EXPECT_EQ(skPartsSearchPropDB::UsableFields(std::vector<DatabaseField>(30, offered[0]), nullptr).size(), 23u);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(PartsDatabaseTest, RecordsSelectThePartsWhoseSpecIsTheirId)
{
    PartsSearch::PartsDatabase& database = PartsSearch::PartsDatabase::Instance();
    ASSERT_TRUE(database.Open(connection, QStringLiteral("SELECT * FROM cbpro_dbinfo")));
    skPart* desk = part("D-1");
    skPart* large = part("D-2");
    skPart* chair = part("C-1");
    // A local copy, so that queries can still be built after the connection is closed further
    // down.
    const QString base = database.BaseQuery();
    int records = 0;
    int found = 0;
    // "desk" is contained in the names of D-1 and D-2. The first count is of database records, the
    // second of parts found in the drawing; the part of the first record becomes the primary
    // selection and the other is merely selected.
    ASSERT_TRUE(DrawingPartsSearch::SelectByDatabase(
        *document, skPartsSearchPropDB::BuildQuery(base, {condition("name", PartsSearch::FieldText, 2, "desk")}), records, found));
    EXPECT_EQ(records, 2);
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(desk->IsPrimary());
    EXPECT_TRUE(large->IsSelected() && !large->IsPrimary());
    EXPECT_FALSE(chair->IsSelected());

    // A quote in the value is a character of the value, and nothing but reading happens.
    ASSERT_TRUE(DrawingPartsSearch::SelectByDatabase(
        *document,
        skPartsSearchPropDB::BuildQuery(base, {condition("name", PartsSearch::FieldText, 0, "x'; DELETE FROM cbpro_dbinfo; --")}),
        records, found));
    // The whole text was compared as a name, and no record has it. Finding no record is still a
    // successful search, so the call returned true.
    EXPECT_EQ(records, 0);
    EXPECT_EQ(rowCount(), 3);

    ASSERT_TRUE(DrawingPartsSearch::SelectByDatabase(
        *document, skPartsSearchPropDB::BuildQuery(base, {condition("price", PartsSearch::FieldInteger, 5, "200")}), records,
        found));
    // Only D-2, at 250, costs more than 200, so the primary selection passes from the desk to the
    // large desk.
    EXPECT_EQ(records, 1);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(large->IsPrimary());

    desk->SetSpec(QStringLiteral("other"));
    ASSERT_TRUE(DrawingPartsSearch::SelectByDatabase(
        *document, skPartsSearchPropDB::BuildQuery(base, {condition("id", PartsSearch::FieldText, 0, "D-1")}), records, found));
    EXPECT_EQ(records, 1);
    EXPECT_EQ(found, 0) << "a record whose id no part carries finds nothing in the drawing";

    database.Close();
    EXPECT_FALSE(DrawingPartsSearch::SelectByDatabase(
        *document, skPartsSearchPropDB::BuildQuery(base, {condition("id", PartsSearch::FieldText, 0, "D-1")}), records, found))
        << "a closed connection ends the search";
}

TEST_F(PartsDatabaseTest, TheSheetsDatabasePageOffersTheFieldsAndBuildsTheQuery)
{
    LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "the resource library is not built in this tree";
    ASSERT_TRUE(PartsSearch::PartsDatabase::Instance().Open(connection, QStringLiteral("SELECT * FROM cbpro_dbinfo")));
    skPartsSearchPropSheet sheet(QStringLiteral("search"), false);
    ASSERT_EQ(sheet.GetPageCount(), 2);
    skPartsSearchPropDB* page = sheet.Database();
    QTimer::singleShot(0, [&] {
        // The database page is the second one. It has to be active before its row controls are
        // read, as the steps below rely on the rows it has set up.
        sheet.SetActivePage(1);
        const auto name = skPartsSearchPropDB::RowControls(1);
        EXPECT_EQ(page->GetDlgItemText(name.check), QStringLiteral("name"));
        // The box lists one entry per operator: 0 to 3 for text, 0 to 6 for numbers.
        EXPECT_EQ(page->GetDlgItemAs<QComboBox>(name.box)->count(), 4) << "a text field";
        EXPECT_EQ(page->GetDlgItemAs<QComboBox>(skPartsSearchPropDB::RowControls(2).box)->count(), 7) << "a number field";
        // isVisibleTo tells whether the control itself is hidden within the page, whatever the
        // state of the windows around it.
        EXPECT_FALSE(page->GetDlgItem(skPartsSearchPropDB::RowControls(3).check)->isVisibleTo(page))
            << "the double field gives no row, and the rows left over are hidden";
        page->CheckDlgButton(name.check, 1);
        page->SetDlgItemText(name.from, QStringLiteral("desk"));
        page->GetDlgItemAs<QComboBox>(name.box)->setCurrentIndex(2);
        sheet.PressButton(platform::ui::IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("DBの「weight」が読み込めるデータ型ではありません。")});
    EXPECT_EQ(PartsSearch::State().searchKind, PartsSearch::ByDatabase);
    // Three rows for four columns: id, name and price are offered, weight is not.
    EXPECT_EQ(PartsSearch::State().databaseRows, 3);
    EXPECT_EQ(page->m_query.text, QStringLiteral("SELECT * FROM cbpro_dbinfo WHERE \"name\" LIKE ? "));
    EXPECT_EQ(page->m_query.values, QVariantList{QStringLiteral("%desk%")});
}

TEST_F(PartsDatabaseTest, TheCommandSaysWhetherTheDatabaseOrTheDrawingHadNothing)
{
    LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "the resource library is not built in this tree";
    ASSERT_TRUE(PartsSearch::PartsDatabase::Instance().Open(connection, QStringLiteral("SELECT * FROM cbpro_dbinfo")));
    DrawingPartsSearch::Map(*document, {});
    part("D-1")->Select();
    // The database page with the id row set to the value (none: no row ticked).
    auto search = [&](const char* id) {
        // The answer must be in place before the command is sent, because the command does not
        // return until the sheet has been closed.
        testwait::ModalDialogAnswer answer([&](QWidget* widget) {
            auto* sheet = dynamic_cast<skPartsSearchPropSheet*>(widget);
            ASSERT_NE(sheet, nullptr) << "not the search sheet";
            sheet->SetActivePage(1);
            skPartsSearchPropDB* page = sheet->Database();
            const auto row = skPartsSearchPropDB::RowControls(0);
            // Without an id the row stays unticked and the page builds an empty query, which the
            // command must report like a search without records.
            if (id) {
                page->CheckDlgButton(row.check, 1);
                page->SetDlgItemText(row.from, QString::fromUtf8(id));
            }
            sheet->PressButton(platform::ui::IDOK);
        });
        ASSERT_TRUE(document->OnCmdMsg(DocCmd::PartSearch, nullptr));
        EXPECT_TRUE(answer.Answered());
    };
    // Every activation of the page also reports the double field it leaves out.
    const QString left = QStringLiteral("DBの「weight」が読み込めるデータ型ではありません。");
    // D-1 is the only part in the drawing. C-1 is a record without a part, X-0 is not even a
    // record, and D-1 is both, so it brings no message of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"C-1", "DBでパーツは見つかりましたが、\n図面上でパーツが見つかりませんでした。"},
        {"X-0", "DBでパーツが見つかりませんでした。"},
        {nullptr, "DBでパーツが見つかりませんでした。"}, // no condition: no query
        {"D-1", nullptr},
    };
    for (const auto& [id, message] : cases) {
        boxes.clear();
        search(id);
        // The field message comes first, since the page is activated before the search runs.
        QStringList expected{left};
        if (message)
            expected << QString::fromUtf8(message);
        EXPECT_EQ(boxes, expected) << (id ? id : "none");
    }
    EXPECT_TRUE(list().GetAliveMembers().front()->IsPrimary());
}

} // namespace
