/*
 * Reads typedef.mwc into two tables of text fields and finds rows by number. Parse goes through
 * the lines in order, with "#TYPE" lines choosing the table that the following rows are added to.
 */
#include "app/folders/TypeDefinitions.h"

#include "app/folders/DataTextFile.h"
#include "platform/text/NumberParse.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
constexpr int kMaxLine = 255;
}

TypeDefinitions::LoadResult TypeDefinitions::LoadTypeDefinitions(const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("typedef.mwc"));
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    const auto text = ReadDataTextFile(path, TextDetection::ByteOrderMark);
    if (!text)
        return LoadResult::Unreadable;
    Parse(*text);
    return LoadResult::Loaded;
}

void TypeDefinitions::Parse(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,=\\n]"));
    // Rows before the first "#TYPE" line go to table 0.
    int section = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.truncate(kMaxLine);
        // A line starting with "/" is a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
            continue;
        // "#TYPE=1" splits into "#TYPE" and "1"; a following "12,abc" then becomes the row {"12",
        // "abc"} of table 1.
        const QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
        if (tokens.isEmpty() || tokens[0] == QLatin1String("#TYPEDEF"))
            continue;
        if (tokens[0] == QLatin1String("#TYPE")) {
            if (tokens.size() > 1 && tokens[1] == QLatin1String("1"))
                section = 1;
            else if (tokens.size() > 1 && tokens[1] == QLatin1String("0"))
                section = 0;
            // A section other than 0 or 1 leaves the current table in use.
            continue;
        }
        m_tables[section].push_back(tokens);
    }
}

const QStringList* TypeDefinitions::FindRow(int section, int number) const
{
    // Parse stores no empty rows, so first() always has a field. The first match wins, and at()
    // throws for a section other than 0 or 1.
    for (const QStringList& row : m_tables.at(section)) {
        if (platform::text::toInt(row.first()) == number)
            return &row;
    }
    return nullptr;
}
