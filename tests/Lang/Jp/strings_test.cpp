// The string table of the built libRes.so against what the program shows: every command of a
// menu, an accelerator table or a tool bar has its status prompt (and, on a tool bar, its tool
// tip), and every string number the program's code loads has a text.
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/Strings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace platform::resource;

namespace {

class ResStrings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { res = ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)).release(); }
    static void TearDownTestSuite()
    {
        delete res;
        res = nullptr;
    }
    static const ResourceLibrary* res;
};
const ResourceLibrary* ResStrings::res = nullptr;

void CollectCommands(const std::vector<MenuItem>& items, std::set<std::uint32_t>& out)
{
    for (const MenuItem& item : items) {
        if (!item.isPopup() && !item.isSeparator() && item.command)
            out.insert(item.command);
        CollectCommands(item.children, out);
    }
}

// The status-bar part of a command's prompt (the text before the line feed) and its tool tip.
QString StatusPart(const QString& prompt)
{
    return prompt.section(QLatin1Char('\n'), 0, 0);
}
QString TipPart(const QString& prompt)
{
    return prompt.section(QLatin1Char('\n'), 1);
}

// String numbers named in the program's code: literal arguments of the loading calls, and the
// constants that hold string numbers (kIds..., k...String(s), k...Caption, IDS_...), with the
// file that names each.
std::map<unsigned, QString> StringNumbersInCode()
{
    static const QRegularExpression literal(
        QStringLiteral(R"(\b(?:LoadString|FormatString|MessageBox|AfxMessageBox)\(\s*(\d{1,5})\s*[,)])"));
    static const QRegularExpression constant(QStringLiteral(
        R"(\b(?:kIds\w*|k\w*(?:String|Strings|Caption)|IDS_\w+)\s*(?:\[\s*\w*\s*\])?\s*=\s*\{?\s*([\d\s,]+?)\s*\}?\s*[;,\n])"));
    std::map<unsigned, QString> numbers;
    const QString root = QStringLiteral(TESSARO_SOURCE_DIR);
    const char* const folders[] = {"app", "palettes", "planview", "document", "uikit", "elements", "parts",
                                   "core", "view3d", "dialogs", "reports", "exchange", "platform/ui"};
    for (const char* folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpression* re : {&literal, &constant})
                for (auto m = re->globalMatch(text); m.hasNext();)
                    for (const QString& n : m.next().captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                        if (const unsigned id = n.trimmed().toUInt(); id > 0)
                            numbers.emplace(id, it.filePath().mid(root.size() + 1));
        }
    }
    return numbers;
}

}  // namespace

TEST_F(ResStrings, EveryMenuAcceleratorAndToolBarCommandHasItsPrompt)
{
    std::set<std::uint32_t> commands;
    for (ResourceId id : res->menuIds())
        CollectCommands(res->menu(id)->items, commands);
    for (ResourceId id : {131u, 176u}) {
        const AcceleratorTable* table = res->accelerators(id);
        ASSERT_NE(table, nullptr) << id;
        for (const Accelerator& a : table->entries)
            commands.insert(a.command);
    }
    std::set<std::uint32_t> barButtons;
    for (ResourceId id : {101u, 205u, 284u}) {
        const Toolbar* bar = res->toolbar(id);
        ASSERT_NE(bar, nullptr) << id;
        for (std::uint32_t command : bar->commands)
            if (command)
                barButtons.insert(command);
    }
    commands.insert(barButtons.begin(), barButtons.end());
    ASSERT_GT(commands.size(), 400u);
    for (std::uint32_t command : commands)
        EXPECT_FALSE(StatusPart(res->string(command)).isEmpty()) << "command " << command << " has no prompt";
    // A tool bar button shows the tip part over itself.
    for (std::uint32_t command : barButtons)
        EXPECT_FALSE(TipPart(res->string(command)).isEmpty()) << "button " << command << " has no tool tip";
}

TEST_F(ResStrings, StandardCommandsAndIndicatorsTheWindowLayerShows)
{
    for (ResourceId id : {57344u, 57345u, 57600u, 57601u, 57603u, 57604u, 57607u, 57609u, 57616u, 57634u, 57635u,
                          57637u, 57643u, 57644u, 57664u, 57665u, 59143u, 59144u, 59147u, 59392u, 59393u, 61440u,
                          61441u, 61443u})
        EXPECT_FALSE(res->string(id).isEmpty()) << id;
    // The tips the 3D window's checks take from their prompts.
    EXPECT_EQ(res->string(33129), QStringLiteral("天井レイヤの表示On/Off\n天井レイヤ表示"));
    EXPECT_EQ(res->string(33204), QStringLiteral("影の表示On/Off\n影"));
}

TEST_F(ResStrings, EveryStringNumberTheCodeLoadsHasAText)
{
    platform::ui::LibraryResources source(*res);
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&source);
    const std::map<unsigned, QString> numbers = StringNumbersInCode();
    // The scan finds the program's own numbers, the layer tab's picture names among them.
    EXPECT_TRUE(numbers.count(36700)) << numbers.size();
    for (const auto& [id, file] : numbers)
        EXPECT_FALSE(platform::ui::LoadString(id).isEmpty()) << "string " << id << " loaded by " << file.toStdString();
    platform::ui::setResourceSource(previous);
}
