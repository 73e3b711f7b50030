// The resources of the built libRes.so, as the program sees them through the loader.
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>


using namespace platform::resource;

namespace {

// Loads the resource library once for the whole suite and compares its menus, accelerators,
// strings, dialogs, toolbars and version with fixed expected values. The tests share one static
// pointer and only read through it, so they can run in any order. Menu tests look commands up with
// a recursive search, and one test crosses two kinds of resource by matching dialog texts against
// menu labels.
class ResContents : public ::testing::Test {
protected:
    static void SetUpTestSuite() { res = ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)).release(); }
    // release() in the setup gave up the smart pointer's ownership, so the library has to be
    // deleted by hand. Clearing the pointer keeps it from dangling after the suite ends.
    static void TearDownTestSuite()
    {
        delete res;
        res = nullptr;
    }
    static const ResourceLibrary* res;
};
const ResourceLibrary* ResContents::res = nullptr;

// Searches depth first in menu order and returns the first item with the command, or null if there
// is none. Popups and separators never match themselves, but a popup's children are searched. The
// result points into the given vectors, so it is valid only as long as the library that holds
// them.
const MenuItem* findCommand(const std::vector<MenuItem>& items, std::uint32_t command)
{
    for (const MenuItem& item : items) {
        if (!item.isPopup() && !item.isSeparator() && item.command == command)
            return &item;
        if (const MenuItem* found = findCommand(item.children, command))
            return found;
    }
    return nullptr;
}

// Counts entries at every depth, with popups and separators counting one each. A popup that holds
// two items and a separator gives 1 + 3 = 4.
int countItems(const std::vector<MenuItem>& items)
{
    int n = 0;
    for (const MenuItem& item : items)
        n += 1 + countItems(item.children);
    return n;
}

}  // namespace

TEST_F(ResContents, LocaleIsJapanese)
{
    // 1041 is 0x0411, the Windows language identifier for Japanese.
    EXPECT_EQ(res->localeId(), 1041);
}

TEST_F(ResContents, MainMenuHasItsBarEntriesInOrder)
{
    const Menu* menu = res->menu(131);
    ASSERT_NE(menu, nullptr);
    QStringList bar;
    for (const MenuItem& item : menu->items) {
        EXPECT_TRUE(item.isPopup());
        bar << item.label();
    }
    EXPECT_EQ(bar, QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "下絵・図面枠(&R)", "移動(&M)", "コピー(&C)",
                                "ツール(&T)", "ヘルプ(&H)"}));
    // The total takes in the eight bar entries, the popups and the separators at every level, so
    // adding or removing even one separator changes it.
    EXPECT_EQ(countItems(menu->items), 257);

    const std::vector<MenuItem>& file = menu->items[0].children;
    EXPECT_EQ(file.front().command, 57600u);
    EXPECT_EQ(file.front().label(), "新規作成(&N)");
    EXPECT_EQ(file.front().keyText(), "Ctrl+N");
    EXPECT_EQ(file.front().mnemonic(), QChar('N'));
    EXPECT_EQ(file.back().command, 57665u);
    // Separators take an index like any other entry. Inserting an entry among the first eight of
    // the file menu would move this one and fail the check.
    EXPECT_TRUE(file[8].isSeparator());

    const MenuItem* undo = findCommand(menu->items, 57643);
    ASSERT_NE(undo, nullptr);
    // The text field holds label and key together with a tab between them, while label() and
    // keyText() above give the two parts separately.
    EXPECT_EQ(undo->text, "元に戻す(&U)\tCtrl+Z");

    // The customizer placeholder sits in the extensions submenu of Tools.
    const MenuItem& tools = menu->items[6];
    // Index 6 is the seventh bar entry, "ツール(&T)" in the list above. The submenu is taken as the
    // last child, so a new entry at the end of Tools would break this lookup.
    const MenuItem& extensions = tools.children.back();
    EXPECT_EQ(extensions.text, "拡張機能(&1)");
    ASSERT_EQ(extensions.children.size(), 1u);
    EXPECT_EQ(extensions.children[0].command, 33330u);
}

TEST_F(ResContents, EveryMenuOfTheTableExists)
{
    const std::vector<ResourceId> expected{131, 176, 205, 316, 317, 409, 410, 411, 440, 508,
                                           517, 518, 543, 544, 545, 865, 870, 905, 906};
    // The whole vectors are compared, so an extra menu or a different order of ids fails just as a
    // missing menu does.
    EXPECT_EQ(res->menuIds(), expected);
    // Context menus are one popup holding the entries.
    for (ResourceId id : {316u, 317u, 518u, 906u}) {
        // The size is asserted first because indexing an empty vector on the next line would be
        // undefined behaviour.
        ASSERT_EQ(res->menu(id)->items.size(), 1u) << id;
        EXPECT_TRUE(res->menu(id)->items[0].isPopup()) << id;
    }
}

TEST_F(ResContents, ThreeDWindowMenuStartsWithCheckMarks)
{
    const Menu* menu = res->menu(176);
    ASSERT_NE(menu, nullptr);
    for (std::uint32_t command : {40066u, 40067u}) {
        const MenuItem* item = findCommand(menu->items, command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_TRUE(item->isChecked()) << command;
    }
    // This item must be unchecked, which shows that isChecked() does not simply answer true for
    // every item.
    EXPECT_FALSE(findCommand(menu->items, 32866)->isChecked());
}

TEST_F(ResContents, SelectMenuOfEditionTwoDiffersFromTheDefault)
{
    // Both are context menus with a single popup at the top, so the entries to compare are the
    // children of item 0.
    const auto& base = res->menu(518)->items[0].children;
    const auto& edition = res->menu(906)->items[0].children;
    EXPECT_NE(findCommand(base, 33199), nullptr);
    EXPECT_EQ(findCommand(edition, 33199), nullptr);
    EXPECT_EQ(findCommand(edition, 33183), nullptr);
    EXPECT_EQ(findCommand(edition, 33015), nullptr);
    EXPECT_EQ(findCommand(edition, 33185), nullptr);
    EXPECT_EQ(findCommand(base, 33090)->text, "頂点の挿入(&I)");
    EXPECT_EQ(findCommand(edition, 33090)->text, "頂点の挿入(&K)");
}

TEST_F(ResContents, AcceleratorsOfTheMainFrame)
{
    const AcceleratorTable* table = res->accelerators(131);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 97u);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::uint32_t command;
    };
    // Several key combinations may lead to one command: Ctrl+Z and Alt+Backspace both give 57643,
    // the undo item found in the main menu. Left is listed both with Ctrl and with Ctrl+Alt, since
    // each set of modifiers needs a binding of its own.
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 57643},
        {Qt::Key_Backspace, Qt::AltModifier, 57643},
        {Qt::Key_Insert, Qt::ControlModifier, 57634},
        {Qt::Key_C, Qt::ControlModifier, 57634},
        {Qt::Key_Insert, Qt::ShiftModifier, 57637},
        {Qt::Key_V, Qt::ControlModifier, 57637},
        {Qt::Key_Delete, Qt::ShiftModifier, 57635},
        {Qt::Key_X, Qt::ControlModifier, 57635},
        {Qt::Key_Home, Qt::NoModifier, 32806},
        {Qt::Key_W, Qt::ControlModifier, 32806},
        {Qt::Key_Left, Qt::ControlModifier, 32913},
        {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, 32913},
        {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, 32914},
        {Qt::Key_P, Qt::ControlModifier, 57607},
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 33210},
        {Qt::Key_Return, Qt::AltModifier, 32855},
        {Qt::Key_Tab, Qt::ShiftModifier, 32919},
        {Qt::Key_F11, Qt::NoModifier, 33038},
        {Qt::Key_2, Qt::ShiftModifier, 33305},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 40129},
    };
    // A failure prints key and modifiers as one number. Ctrl+Z, for example, is 0x04000000 + 0x5A,
    // printed as 67108954.
    for (const Case& c : cases)
        EXPECT_EQ(table->commandFor(c.key, c.mods), c.command) << QKeyCombination(c.mods, c.key).toCombined();
    // The result 0 means that nothing is bound. Z is bound with Ctrl, and Alt+Z must not fall back
    // to that binding.
    EXPECT_EQ(table->commandFor(Qt::Key_Z, Qt::AltModifier), 0u);
}

TEST_F(ResContents, AcceleratorsOfTheThreeDWindow)
{
    const AcceleratorTable* table = res->accelerators(176);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 18u);
    // The tables are separate: Ctrl+C gives 57634 in the main frame's table and 32864 in this one.
    EXPECT_EQ(table->commandFor(Qt::Key_C, Qt::ControlModifier), 32864u);
    EXPECT_EQ(table->commandFor(Qt::Key_P, Qt::AltModifier), 33259u);
}

TEST_F(ResContents, StringsResolveAndAMissingOneIsEmpty)
{
    EXPECT_EQ(res->string(57344), "テッサロ");
    EXPECT_EQ(res->string(1005), "下絵設定");
    EXPECT_EQ(res->string(37102), "ＭＳ Ｐゴシック");
    EXPECT_EQ(res->string(37000), "SOFTWARE\\KORVATH\\モザイクス\\ExchangeInfo");
    // Line breaks and placeholders such as %s come back exactly as stored; string() fills nothing
    // in.
    EXPECT_EQ(res->string(1067), "収納内容ファイルの読み込みに失敗しました。\r\n[%s]");
    EXPECT_EQ(res->string(36360), "フォルダ\"%s\"を削除します。よろしいですか");
    EXPECT_EQ(res->string(33012), "選択図形を下に指定距離だけ移動する\n下に移動");
    // The document string: seven fields separated by line feeds.
    const QStringList doc = res->string(131).split('\n');
    // split() keeps empty fields, so seven fields mean exactly six line feeds. The assertion also
    // guards the indexing of fields 4 and 6 below.
    ASSERT_EQ(doc.size(), 7);
    EXPECT_EQ(doc[4], ".q3d");
    EXPECT_EQ(doc[6], "テッサロ 図面");
    EXPECT_EQ(res->string(279).split('\n')[6], "テッサロ図面");

    // string() returns an empty text for an unknown id, which alone could not be told from a
    // stored empty text. hasString() makes that difference.
    EXPECT_FALSE(res->hasString(2));
    EXPECT_TRUE(res->string(2).isEmpty());
    EXPECT_TRUE(res->string(65535).isEmpty());
}

TEST_F(ResContents, StringsOfEveryArea)
{
    struct Case {
        ResourceId id;
        const char* text;
    };
    // The samples include texts that are easily damaged on the way: half-width katakana in 35106,
    // a leading space in 38810, and both kinds of line break, \r\n in 38317 and \n in 38817.
    const Case cases[] = {
        {28, "間隔を指定して上にコピー"},
        {33128, "線上吸着モードに切替（壁は壁芯）"},
        {33263, "再生位置の移動\n再生位置移動"},
        {33364, "%d 文字以上、%d文字以下で入力してください。"},
        {33369, "極細実線"},
        {33398, "極太二点鎖線"},
        {33411, "タイトルは%d文字（半角の場合は%d文字）以内で入力してください"},
        {35004, "二点鎖線"},
        {35106, "斜めｸﾛｽ"},
        {36365, "ファイル '%s' は使用中です。\n読み取り専用で開きます。"},
        {38013, "あq"},
        {38130, "問い合わせる"},
        {38308, "手動(下端と上端を指定)"},
        {38317, "メモ帳がインストールされていないため、\r\nページを表示できません。"},
        {38362, "手動(下端高（天井高）を指定)"},
        {38494, "手動(床からの高さ指定)"},
        {38716, "厚さ%s×縦%s×横%s"},
        {38810, " スタイル:"},
        {38817, "製品情報ページを開くことができません。\nNot found file(Product)."},
        {39002, "床名称2"},
        {39168, "減衰3"},
        {40137, "諸仕様"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(res->string(c.id), QString::fromUtf8(c.text)) << c.id;
}

TEST_F(ResContents, EveryPaletteTitleIsPresent)
{
    // Both ends are included, which makes 27 ids. A missing string also reads as empty, so this
    // finds gaps as well as blank titles.
    for (ResourceId id = 1004; id <= 1030; ++id)
        EXPECT_FALSE(res->string(id).isEmpty()) << id;
}

TEST_F(ResContents, DialogTemplatesOfTheTable)
{
    EXPECT_EQ(res->dialogIds().size(), 241u);
    EXPECT_EQ(res->dialogIds().front(), 100u);
    EXPECT_EQ(res->dialogIds().back(), 30722u); // the printing progress window

    struct Case {
        ResourceId id;
        const char* caption;
        int cx, cy;
        const char* font;
        int points;
        bool child;
    };
    // Caption and child flag vary independently: 1776 is a child with a caption, and 1790 is a
    // popup without one.
    const Case cases[] = {
        {100, "テッサロのバージョン情報", 183, 167, "ＭＳ Ｐゴシック", 9, false},
        {103, "", 142, 312, "ＭＳ Ｐゴシック", 9, true},
        {105, "使い方", 464, 250, "MS Shell Dlg", 8, false},
        {169, "", 126, 57, "MS UI Gothic", 10, false},
        {194, "", 142, 1057, "ＭＳ Ｐゴシック", 9, true},
        {1776, "拡張情報", 267, 224, "MS UI Gothic", 9, true},
        {1790, "", 143, 34, "ＭＳ Ｐゴシック", 9, false},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = res->dialog(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->caption, QString::fromUtf8(c.caption)) << c.id;
        EXPECT_EQ(t->cx, c.cx) << c.id;
        EXPECT_EQ(t->cy, c.cy) << c.id;
        EXPECT_EQ(t->fontName, QString::fromUtf8(c.font)) << c.id;
        EXPECT_EQ(t->pointSize, c.points) << c.id;
        EXPECT_EQ(t->child, c.child) << c.id;
        // The child flag and the style bits must agree: a template has either Child or Popup, and
        // Caption exactly when it has a caption text. For 1776 that means Child and Caption set
        // and Popup clear.
        EXPECT_EQ(bool(t->style & style::Child), c.child) << c.id;
        EXPECT_EQ(bool(t->style & style::Popup), !c.child) << c.id;
        EXPECT_EQ(bool(t->style & style::Caption), !t->caption.isEmpty()) << c.id;
    }
}

// A note that sends the user to a menu item ("[ファイル]-[図面のプロパティ]") names an item of one of
// the program's menus, by the labels the menus show (without access key and dots).
TEST_F(ResContents, EveryMenuPathADialogNamesLeadsToAMenuItem)
{
    // Turns "ファイル(&F)" into "ファイル". The bracketed access key is the first alternative in the
    // pattern, so its parentheses go with it; a bare & and three closing dots are removed as well.
    const auto shown = [](const MenuItem& item) {
        static const QRegularExpression key(QStringLiteral(R"(\(&.\)|&|\.\.\.$)"));
        return item.label().remove(key);
    };
    QSet<QString> paths;
    // The lambda calls itself, which it can do only through a named std::function captured by
    // reference. Each level hands its own path down as the prefix, so "[ファイル]" becomes "[ファイル]-"
    // before a child's label is added.
    const std::function<void(const std::vector<MenuItem>&, const QString&)> walk = [&](const std::vector<MenuItem>& items,
                                                                                       const QString& above) {
        for (const MenuItem& item : items) {
            if (item.isSeparator())
                continue;
            const QString path = above + QStringLiteral("[%1]").arg(shown(item));
            // Popups are recorded too, so a dialog may name a submenu and not only a final
            // command.
            paths.insert(path);
            walk(item.children, path + u'-');
        }
    };
    // Each menu starts with an empty prefix and all paths go into one set, so a note may refer to
    // any menu, context menus included.
    for (ResourceId id : res->menuIds())
        walk(res->menu(id)->items, {});

    // Matches two or more bracketed names joined by hyphens. A single name in brackets is not
    // taken for a path.
    static const QRegularExpression named(QStringLiteral(R"(\[[^\]]+\](?:-\[[^\]]+\])+)"));
    QStringList faults;
    int notes = 0;
    for (ResourceId id : res->dialogIds())
        for (const DialogControl& control : res->dialog(id)->controls)
            for (auto match = named.globalMatch(control.text); match.hasNext(); ++notes)
                if (const QString path = match.next().captured(0); !paths.contains(path))
                    faults << QStringLiteral("dialog %1: %2").arg(id).arg(path);
    // Without a minimum, a pattern that matched nothing would leave the fault list empty and the
    // test would pass without checking a single note.
    EXPECT_GE(notes, 3);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(ResContents, PositionDialogHasItsControls)
{
    const DialogTemplate* t = res->dialog(168);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "座標値入力");
    for (std::uint32_t id : {1023u, 1024u}) {
        const DialogControl* edit = t->control(id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(edit->kind, ControlKind::Edit);
        EXPECT_TRUE(edit->style & style::TabStop);
        // Position plus size is the right edge, which may touch the dialog's edge but not pass it;
        // the next line does the same for the bottom.
        EXPECT_LE(edit->x + edit->cx, t->cx);
        EXPECT_LE(edit->y + edit->cy, t->cy);
    }
    // Ids 1 and 2 are the standard Windows IDOK and IDCANCEL.
    ASSERT_NE(t->control(1), nullptr);
    EXPECT_EQ(t->control(1)->kind, ControlKind::DefPushButton);
    EXPECT_EQ(t->control(2)->text, "キャンセル");
}

TEST_F(ResContents, ToolbarsAndVersion)
{
    const Toolbar* align = res->toolbar(284);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->buttonSize, QSize(16, 16));
    // The order and the zero entries are compared too; the zeros split the eight commands into
    // groups of three, four and one.
    EXPECT_EQ(align->commands,
              (std::vector<std::uint32_t>{32843, 32921, 32844, 0, 32856, 32845, 32922, 32846, 0, 32857}));
    EXPECT_EQ(res->toolbar(101)->buttonSize, QSize(16, 15));
    EXPECT_EQ(res->toolbar(205)->commands.size(), 12u);
    // An unknown id gives null, so callers have to check the pointer before using it.
    EXPECT_EQ(res->toolbar(999), nullptr);

    const VersionInfo& v = res->version();
    EXPECT_EQ(v.fileVersion[0], 3);
    EXPECT_EQ(v.fileVersion[3], 2);
    EXPECT_EQ(v.value("ProductName"), "Tessaro");
    EXPECT_EQ(v.value("OriginalFilename"), "TSR.exe");
}
