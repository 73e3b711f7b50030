// Loading libRes.so from a folder and the typed records built from its data.
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace platform::resource;

namespace {

// Each call loads the library again and gives the caller sole ownership, so the tests share no
// instance.
std::unique_ptr<ResourceLibrary> sample()
{
    return ResourceLibrary::load(QStringLiteral(SAMPLE_RES_DIR));
}

// Turns the outcome of a load into text that can be compared. A load that wrongly succeeds yields
// "loaded", which matches none of the expected messages. An exception other than ResourceError
// passes through and fails the test.
std::string loadError(const QString& folder)
{
    try {
        ResourceLibrary::load(folder);
    } catch (const ResourceError& e) {
        return e.what();
    }
    return "loaded";
}

}  // namespace

TEST(ResourceLoader, MissingLibraryNamesTheFile)
{
    QTemporaryDir empty;
    EXPECT_EQ(loadError(empty.path()), "[ libRes.so ] Not Found");
    // Without a folder the program's own folder is searched: the test folder holds none.
    EXPECT_EQ(loadError(QString()), "[ libRes.so ] Not Found");
}

// The foreign library does export GetLocaleID, so that function alone must not make it count as a
// resource library.
TEST(ResourceLoader, RefusesALibraryWithoutResourceData)
{
    EXPECT_EQ(loadError(QStringLiteral(FOREIGN_RES_DIR)), "[ libRes.so ] is not a resource library");
}

TEST(ResourceLoader, RefusesAFileThatIsNoLibrary)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("libRes.so"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an ELF file");
    // Closing flushes what QFile still buffers, so the loader finds the text on disk and not an
    // empty file.
    f.close();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". What follows the colon is left open.
    EXPECT_EQ(loadError(dir.path()).rfind("[ libRes.so ] cannot be loaded: ", 0), 0u);
}

TEST(ResourceLoader, ReadsEveryKindOfResource)
{
    const auto res = sample();
    EXPECT_EQ(res->localeId(), 1033);
    EXPECT_TRUE(res->path().endsWith("/sample/libRes.so"));

    EXPECT_EQ(res->string(2), "two\nlines");
    EXPECT_EQ(res->stringIds(), (std::vector<ResourceId>{1, 2}));

    // Lookups give null for an unknown id, so each pointer is asserted before its fields are read.
    const Menu* menu = res->menu(7);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItem& file = menu->items[0];
    EXPECT_TRUE(file.isPopup());
    EXPECT_EQ(file.mnemonic(), QChar('F'));
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_TRUE(file.children[0].isChecked());
    EXPECT_EQ(file.children[0].keyText(), "Ctrl+O");
    EXPECT_TRUE(file.children[1].isSeparator());
    ASSERT_EQ(file.children[2].children.size(), 1u);
    EXPECT_TRUE(file.children[2].children[0].isGrayed());
    EXPECT_TRUE(file.children[2].children[0].isDisabled());
    // Comparing the whole value also shows that no other flag is set.
    EXPECT_EQ(file.children[3].flags, std::uint32_t(MenuBreak));
    EXPECT_EQ(file.children[3].mnemonic(), QChar('X'));
    EXPECT_EQ(menu->items[1].command, 103u);
    EXPECT_EQ(menu->items[1].mnemonic(), QChar());  // "&&" is a plain ampersand

    const AcceleratorTable* keys = res->accelerators(7);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->commandFor(Qt::Key_O, Qt::ControlModifier), 100u);
    EXPECT_EQ(keys->commandFor(Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier), 102u);
    // Modifiers must match exactly: F4 is bound to 102 with Alt and Shift, so Alt alone finds
    // nothing and gives 0.
    EXPECT_EQ(keys->commandFor(Qt::Key_F4, Qt::AltModifier), 0u);

    const DialogTemplate* dlg = res->dialog(20);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->x, 3);
    EXPECT_EQ(dlg->y, 4);
    EXPECT_EQ(dlg->fontName, "MS Shell Dlg");
    EXPECT_EQ(dlg->pointSize, 8);
    ASSERT_EQ(dlg->controls.size(), 2u);
    const DialogControl& grid = dlg->controls[0];
    EXPECT_EQ(grid.kind, ControlKind::Custom);
    EXPECT_EQ(grid.className, "SampleGrid");
    EXPECT_EQ(grid.text, "grid");
    EXPECT_EQ(grid.style, style::Child | style::Visible | style::TabStop | style::VScroll);
    EXPECT_EQ(grid.exStyle, style::ExClientEdge);
    EXPECT_EQ(dlg->control(1001)->kind, ControlKind::AutoRadioButton);
    // A control of a predefined kind leaves the class name empty; the custom grid above carries
    // its own.
    EXPECT_EQ(dlg->control(1001)->className, "");
    EXPECT_EQ(dlg->control(5), nullptr);
    EXPECT_TRUE(res->dialog(21)->child);
    EXPECT_TRUE(res->dialog(21)->caption.isEmpty());
    EXPECT_EQ(res->dialog(22), nullptr);

    const Toolbar* bar = res->toolbar(7);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttonSize, QSize(16, 15));
    // The 0 entry keeps its place between the two commands and is not dropped.
    EXPECT_EQ(bar->commands, (std::vector<std::uint32_t>{100, 0, 102}));

    const Picture* face = res->picture(PictureKind::Bitmap, 7);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->bytes, QByteArray("BM-sample-bitmap"));
    const Picture* arrow = res->picture(PictureKind::Cursor, 8);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->bytes, QByteArray("CUR-sample"));
    EXPECT_EQ(arrow->hotspot, QPoint(3, 5));
    // Kind and id together select a picture: 7 exists as a bitmap, yet asking for an icon 7 finds
    // none.
    EXPECT_EQ(res->picture(PictureKind::Icon, 7), nullptr);
    // Every byte value, and a NUL followed by digits, come back as they were in the file.
    QByteArray every, reversed;
    // Appending gives 0 to 255 and prepending gives 255 down to 0, 256 bytes each.
    for (int b = 0; b < 256; ++b) {
        every.append(char(b));
        reversed.prepend(char(b));
    }
    const Picture* bytes = res->picture(PictureKind::Icon, 9);
    ASSERT_NE(bytes, nullptr);
    // The literal is split because "\017" would be read as one octal escape. Split, it is NUL,
    // '0', '1', '7', vertical tab and 'z'; the length 6 is given since a NUL would otherwise end
    // the text. In all 256 + 6 + 256 = 518 bytes are compared.
    EXPECT_EQ(bytes->bytes, every + QByteArray("\0" "017\v" "z", 6) + reversed);

    EXPECT_EQ(res->version().productVersion[3], 8);
    EXPECT_EQ(res->version().value("ProductName"), "Sample");
    EXPECT_TRUE(res->version().value("Comments").isEmpty());
}

TEST(ResourceLoader, CurrentLibraryIsInstalledOnceAndReset)
{
    // The current library is shared by the whole process, so the test clears it first and does not
    // depend on what ran before.
    resetCurrentResources();
    EXPECT_EQ(currentResources(), nullptr);
    EXPECT_TRUE(loadString(1).isEmpty());

    // Installing hands back the library that was current before, which is null right after the
    // reset.
    auto previous = setCurrentResources(sample());
    EXPECT_EQ(previous, nullptr);
    ASSERT_NE(currentResources(), nullptr);
    EXPECT_EQ(loadString(1), "one");
    // The sample holds only strings 1 and 2; a missing id gives an empty string, as having no
    // library does.
    EXPECT_TRUE(loadString(3).isEmpty());

    resetCurrentResources();
    EXPECT_EQ(currentResources(), nullptr);
}
