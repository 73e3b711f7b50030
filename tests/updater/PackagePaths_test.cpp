/*
 * Checks the two steps that turn a line of a deletion list into a file path: taking the line's
 * first CSV field and resolving a relative path below a base folder. Both answer with an optional,
 * and an empty one means that nothing usable was found. The path cases run against real temporary
 * folders, because the spelling on disk and symbolic links affect the results.
 */
#include "updater/ContainedPath.h"
#include "updater/CsvField.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using updater::ContainedPath;
using updater::GetFirstCsvField;

TEST(CsvField, FirstFieldOfAListLine)
{
    const QByteArray so("\x83\x5C", 2); // ソ: its second byte is a backslash
    // A pair of quotes with nothing between them is a field that is present and empty. An empty
    // line or a lone carriage return has no field at all.
    const std::vector<std::pair<QByteArray, std::optional<QByteArray>>> cases = {
        {"\"Partition\\desk.m3d\"", QByteArray("Partition\\desk.m3d")},
        {"\"a\",\"b\"", QByteArray("a")},
        {"\"say \"\"hi\"\"\",x", QByteArray("say \"\"hi\"\"")}, // a doubled quote stays as two
        {"\"unclosed", QByteArray("unclosed")},
        {"plain,rest", QByteArray("plain")},
        {"plain", QByteArray("plain")},
        {"\"\"", QByteArray()},
        {"\"" + so + "\"", so},
        {"\"\x83\"\"", QByteArray("\x83\"", 2)}, // a lead byte's second byte is no quote
        {"", std::nullopt},
        {"\r", std::nullopt},
    };
    for (const auto &[line, field] : cases)
        EXPECT_EQ(GetFirstCsvField(line), field) << line.toStdString();
}

TEST(ContainedPath, PathsThatStayBelowTheBase)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir().mkpath(base + "/Parts/Desk");
    const std::vector<std::pair<QString, QString>> inside = {
        {"Parts\\Desk\\a.m3d", "/Parts/Desk/a.m3d"},
        {"parts/desk/a.m3d", "/Parts/Desk/a.m3d"}, // existing parts keep the spelling on disk
        {"Parts\\.\\New", "/Parts/New"},
        {"x", "/x"},
    };
    for (const auto &[relative, expected] : inside)
        EXPECT_EQ(ContainedPath(base, relative), std::optional<QString>(base + expected)) << relative.toStdString();

    // Linux allows 255 bytes for a name and 4096 for a path. The first string breaks the name
    // limit; the second has names of 200 that fit, but 25 of them with their separators come to
    // 5025 characters.
    const QString longName(300, QLatin1Char('n'));
    const QString longPath = (QString(200, QLatin1Char('p')) + QLatin1Char('\\')).repeated(25);
    // "a/../b" would end up below the base and is refused all the same: the ".." itself is enough.
    for (const QString &refused : {QString(), QStringLiteral("."), QStringLiteral("\\"), QStringLiteral(".."),
                                   QStringLiteral("..\\x"), QStringLiteral("Parts\\..\\..\\x"), QStringLiteral("a/../b"),
                                   QStringLiteral("/etc/passwd"), QStringLiteral("\\etc"), QStringLiteral("C:\\x"),
                                   longName, longPath})
        EXPECT_EQ(ContainedPath(base, refused), std::nullopt) << refused.left(40).toStdString();
}

TEST(ContainedPath, AFolderLinkOnTheWayIsSeen)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir().mkpath(base + "/real");
    ASSERT_EQ(::symlink("/tmp", QFile::encodeName(base + "/link").constData()), 0);
    // The x below the link does not exist; the answer depends on the folders before the last name.
    // A path outside the base, as in the last check, also counts as passing through a link.
    EXPECT_TRUE(updater::PassesThroughLink(base, base + "/link/x"));
    EXPECT_FALSE(updater::PassesThroughLink(base, base + "/link")); // the link itself is no way through
    EXPECT_FALSE(updater::PassesThroughLink(base, base + "/real/x"));
    EXPECT_TRUE(updater::PassesThroughLink(base, "/elsewhere/x"));
}
