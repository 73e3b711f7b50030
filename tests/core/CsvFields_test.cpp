// The comma-separated field reader and writer of the CSV imports and exports.

#include "core/util/CsvFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every field of the line as ReadCsvToken cuts them; a null field is "<null>".
std::vector<QString> tokens(QString line)
{
    std::vector<QString> out;
    QChar* position = line.data();
    while (position) {
        QChar* field = nullptr;
        position = ReadCsvToken(position, field);
        out.push_back(field ? QString(field) : QStringLiteral("<null>"));
    }
    return out;
}

TEST(CsvFields, QuotedFieldKeepsItsCommaAndDoubledQuotes)
{
    QString line = QStringLiteral("\"a,\"\"b\"\"\",c");
    QChar* position = line.data();
    QChar* field = nullptr;
    position = ReadCsvToken(position, field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(QString(field), QStringLiteral("a,\"\"b\"\""));
    position = ReadCsvToken(position, field);
    EXPECT_EQ(QString(field), QStringLiteral("c"));
    EXPECT_EQ(ReadCsvToken(position, field), nullptr);
    EXPECT_EQ(field, nullptr);

    QString again = QStringLiteral("\"a,\"\"b\"\"\",c");
    QString text;
    QChar* next = ReadCsvString(text, again.data());
    EXPECT_EQ(text, QStringLiteral("a,\"b\""));
    next = ReadCsvString(text, next);
    EXPECT_EQ(text, QStringLiteral("c"));
    EXPECT_EQ(ReadCsvString(text, next), nullptr);
    EXPECT_TRUE(text.isEmpty());
}

TEST(CsvFields, FieldsEndAtCommasQuotesAndLineEnds)
{
    struct Case { const char* line; std::vector<QString> expected; };
    const Case cases[] = {
        {"a,,b", {"a", "", "b", "<null>"}},
        {"a,b,", {"a", "b", "<null>"}},
        {"\"x\"\r\ny", {"x", "<null>"}},                // a quote before the line end ends the line's last field
        {"\"x\"y,z", {"x", "y", "z", "<null>"}},        // text after the closing quote starts the next field
        {"\"open,ended", {"open,ended", "<null>"}},     // unclosed quotes run to the end
        {"\"\"", {"", "<null>"}},
        {"", {"<null>"}},
        {"\n", {"<null>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(QString::fromLatin1(c.line)), c.expected) << c.line;

    QChar* field = reinterpret_cast<QChar*>(1);
    EXPECT_EQ(ReadCsvToken(nullptr, field), nullptr);
    EXPECT_EQ(field, nullptr);
}

TEST(CsvFields, NumbersAreReadAsTheRunTimeReadsThem)
{
    QString line = QStringLiteral(" 42x,-1.5e2,4294967295,-1,99999999999");
    QChar* p = line.data();
    int i = -1;
    double d = 0;
    std::uint32_t u = 0;
    p = ReadCsvInt(p, i);
    EXPECT_EQ(i, 42);
    p = ReadCsvDouble(p, d);
    EXPECT_EQ(d, -150.0);
    p = ReadCsvUInt(p, u);
    EXPECT_EQ(u, 4294967295u);
    p = ReadCsvUInt(p, u);
    EXPECT_EQ(u, 4294967295u); // a minus sign negates modulo 2^32
    p = ReadCsvInt(p, i);
    EXPECT_EQ(i, 2147483647);
    p = ReadCsvInt(p, i);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(i, 0);
    p = ReadCsvDouble(p, d);
    EXPECT_EQ(d, 0.0);
}

TEST(CsvFields, QuotesTextsHoldingACommaAQuoteOrALineBreak)
{
    EXPECT_EQ(QuoteCsvField(QStringLiteral("a,b")), QStringLiteral("\"a,b\""));
    EXPECT_EQ(QuoteCsvField(QStringLiteral("say \"x\", y")), QStringLiteral("\"say \"\"x\"\", y\""));
    // Left bare, these would read back as other text or split the record.
    EXPECT_EQ(QuoteCsvField(QStringLiteral("\"q\"")), QStringLiteral("\"\"\"q\"\"\""));
    EXPECT_EQ(QuoteCsvField(QStringLiteral("two\nlines")), QStringLiteral("\"two\nlines\""));
    EXPECT_EQ(QuoteCsvField(QStringLiteral("cr\r")), QStringLiteral("\"cr\r\""));
    EXPECT_EQ(QuoteCsvField(QStringLiteral("plain text")), QStringLiteral("plain text"));

    // What the writer quotes, the reader gives back.
    for (const QString& original : {QStringLiteral("say \"x\", y"), QStringLiteral("\"q\""),
                                    QStringLiteral("two\nlines")}) {
        QString line = QuoteCsvField(original) + u',' + QStringLiteral("z");
        QString text;
        QChar* next = ReadCsvString(text, line.data());
        EXPECT_EQ(text, original);
        ReadCsvString(text, next);
        EXPECT_EQ(text, QStringLiteral("z"));
    }
}

} // namespace
