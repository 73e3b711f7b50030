// The layers hold: every #include between source folders, and every link between their
// libraries, goes where the layer table of docs/ARCHITECTURE.md allows.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kRoot = QStringLiteral(TESSARO_SOURCE_DIR);

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The table: each folder with the folders its row names ("platform/*" spread out).
std::map<QString, QStringList> ReadLayerTable()
{
    static const QRegularExpression row(QStringLiteral(R"(^\|((?:\s*`[^`]+`)+)\s*\|((?:\s*`[^`]+`)*)\s*\|\s*$)"),
                                        QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral("`([^`]+)`"));
    const auto names = [](const QString& cell) {
        QStringList out;
        for (auto m = name.globalMatch(cell); m.hasNext();)
            out << m.next().captured(1);
        return out;
    };
    std::map<QString, QStringList> table;
    for (auto m = row.globalMatch(ReadText(kRoot + QStringLiteral("/docs/ARCHITECTURE.md"))); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        for (const QString& folder : names(match.captured(1)))
            table[folder] = names(match.captured(2));
    }
    QStringList platform;
    for (const auto& [folder, uses] : table)
        if (folder.startsWith(QLatin1String("platform/")))
            platform << folder;
    for (auto& [folder, uses] : table)
        if (uses.removeAll(QStringLiteral("platform/*")))
            uses << platform;
    return table;
}

// What each folder may use: its row, and what the folders it names may use.
std::map<QString, std::set<QString>> Allowed(const std::map<QString, QStringList>& table)
{
    std::map<QString, std::set<QString>> allowed;
    for (const auto& [folder, uses] : table) {
        std::set<QString>& reach = allowed[folder];
        QStringList pending = uses;
        while (!pending.isEmpty()) {
            const QString next = pending.takeLast();
            if (reach.insert(next).second && table.count(next))
                pending << table.at(next);
        }
    }
    return allowed;
}

// The folder of the table a path lies in (the longest one that holds it), or empty.
QString FolderOf(const QString& path, const std::map<QString, QStringList>& table)
{
    QString best;
    for (const auto& [folder, uses] : table)
        if (path.startsWith(folder + QLatin1Char('/')) && folder.size() > best.size())
            best = folder;
    return best;
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = ReadLayerTable();
        ASSERT_GE(table.size(), 10u) << "docs/ARCHITECTURE.md has no layer table";
        allowed = Allowed(table);
    }
    bool Allows(const QString& from, const QString& to) const { return from == to || allowed.at(from).count(to); }

    std::map<QString, QStringList> table;
    std::map<QString, std::set<QString>> allowed;
};

TEST_F(Layers, IncludesGoDownwards)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList wrong;
    std::set<QString> tops;
    for (const auto& [folder, uses] : table)
        tops.insert(folder.section(QLatin1Char('/'), 0, 0));
    for (const QString& top : tops) {
        QDirIterator it(kRoot + QLatin1Char('/') + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.c")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next().mid(kRoot.size() + 1);
            const QString from = FolderOf(path, table);
            if (from.isEmpty()) {
                wrong << path + QStringLiteral(": its folder has no row in the layer table");
                continue;
            }
            for (auto m = include.globalMatch(ReadText(it.filePath())); m.hasNext();) {
                const QString header = m.next().captured(1);
                const QString to = FolderOf(header, table);
                if (!to.isEmpty() && !Allows(from, to))
                    wrong << path + QStringLiteral(" includes ") + header;
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Layers, LibrariesLinkDownwards)
{
    // A library's folder by its target name: platform_<x> is platform/<x>, the program's targets
    // are app/program's, any other library is its folder's.
    const auto folderOfTarget = [&](const QString& target, const QString& dir) -> QString {
        if (target.startsWith(QLatin1String("platform_")))
            return QStringLiteral("platform/") + target.mid(9);
        if (target == QLatin1String("tessaro_program") || target == QLatin1String("tessaro"))
            return QStringLiteral("app/program");
        if (table.count(target))
            return target;
        return dir;
    };
    const QString links = ReadText(QStringLiteral(TESSARO_LAYER_LINKS));
    ASSERT_FALSE(links.isEmpty());
    std::map<QString, QString> ours; // target -> its folder
    for (const QString& line : links.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ours[line.section(QLatin1Char(' '), 1, 1)] = line.section(QLatin1Char(' '), 0, 0);
    QStringList wrong;
    for (const QString& line : links.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString from = folderOfTarget(words[1], words[0]);
        if (!table.count(from)) {
            wrong << words[0] + QStringLiteral(": its folder has no row in the layer table");
            continue;
        }
        for (const QString& dep : words.mid(2))
            if (ours.count(dep) && !Allows(from, folderOfTarget(dep, ours.at(dep))))
                wrong << words[1] + QStringLiteral(" links ") + dep;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace
