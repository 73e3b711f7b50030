// The colour selection of the 3D colour buttons over a temporary colour and
// texture folder: the pictures of a tab (damaged files left out), the same
// sample chosen twice giving one entry, a texture found again whatever the
// letter case of its stored path, an unreadable sample adding nothing, and
// the opening on the tab and picture of the entry given.
#include "app/folders/CDlgColorSelect.h"

#include "core/FakeColorTableHost.h"
#include "core/skColor.h"
#include "elements/ResourceDialogTest.h"
#include "palettes/CTitledPicsWnd.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

// A single-coloured 8 x 8 picture as the bytes of a BMP file. It serves as a whole texture file
// and as the picture at the start of a colour sample.
QByteArray Bitmap(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class ColorSelectTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        // A skip in the base class only leaves the base's SetUp, so it has to be checked again
        // here before the folders are filled.
        if (IsSkipped())
            return;
        // The dialog remembers its last choice beyond its own lifetime; without this a test would
        // open in the mode an earlier one left.
        CDlgColorSelect::ForgetLastChoice();
        QDir(host.folder("color")).mkpath("blue");
        QDir(host.folder("texture")).mkpath("stone");
        QDir(host.folder("texture")).mkpath("wood");
        // Sky has further bytes after its bitmap and sea has none, yet both are expected among the
        // pictures.
        host.writeFile("color", "blue/sky.cwc", Bitmap(Qt::blue) + QByteArray(68, '\0'));
        host.writeFile("color", "blue/sea.cwc", Bitmap(Qt::darkBlue));
        // 40 bytes are less than the 54 of the two BMP headers, so no picture can be read from
        // them.
        host.writeFile("color", "blue/cut.cwc", Bitmap(Qt::cyan).left(40)); // cut short
        host.writeFile("texture", "wood/Oak.bmp", Bitmap(Qt::darkYellow));
        host.writeFile("texture", "wood/pine.bmp", Bitmap(Qt::yellow));
        host.writeFile("texture", "stone/slate.bmp", Bitmap(Qt::gray));
        host.table.SetDefaultColors();
    }

    // Runs the dialog on the index; with the dialog open, act runs, then OK (or Cancel).
    bool Run(std::int32_t& index, const std::function<void(CDlgColorSelect&)>& act, bool ok = true)
    {
        // Choose blocks until the dialog closes, so the work is queued beforehand and runs inside
        // the dialog's own event loop. The captured references stay valid because Run cannot
        // return before that loop ends.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDlgColorSelect*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            ok ? dialog->OnOK() : dialog->OnCancel();
        });
        return CDlgColorSelect::Choose(index, nullptr);
    }
    static QStringList Titles(const CDlgColorSelect& dialog)
    {
        QStringList titles;
        for (int i = 0; i < dialog.Pictures()->GetCount(); ++i)
            titles << dialog.Pictures()->GetItemTitle(i);
        return titles;
    }
    // Sets both buttons to the new mode first and then emits clicked by hand, so that the dialog's
    // handler finds the checks as a real click would leave them.
    static void ChooseMode(CDlgColorSelect& dialog, unsigned button)
    {
        dialog.CheckDlgButton(CDlgColorSelect::IDC_TEXTURE_MODE, button == CDlgColorSelect::IDC_TEXTURE_MODE);
        dialog.CheckDlgButton(CDlgColorSelect::IDC_COLOR_MODE, button == CDlgColorSelect::IDC_COLOR_MODE);
        emit dialog.GetDlgItemAs<QAbstractButton>(button)->clicked();
    }
    // Chooses by title, so the tests do not depend on positions. A missing title ends only this
    // helper, not the calling test.
    static void Pick(CDlgColorSelect& dialog, const QString& title)
    {
        const QStringList titles = Titles(dialog);
        ASSERT_TRUE(titles.contains(title)) << titles.join(',').toStdString();
        dialog.Pictures()->SetSelection(int(titles.indexOf(title)));
    }

    FakeColorTableHost host;
};

} // namespace

TEST_F(ColorSelectTest, TheSameSampleTwiceGivesOneEntry)
{
    const qsizetype before = host.table.GetSize();
    std::int32_t index = -1;
    ASSERT_TRUE(Run(index, [](CDlgColorSelect& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("色・模様"));
        ChooseMode(d, CDlgColorSelect::IDC_COLOR_MODE);
        EXPECT_EQ(Titles(d), QStringList({"sea", "sky"})) << "the file cut short is left out";
        Pick(d, "sky");
    }));
    ASSERT_GE(index, 0);
    EXPECT_EQ(host.table.GetSize(), before + 1);
    // The path is kept relative to the colour folder and with a backslash, whatever separator the
    // disk uses.
    EXPECT_EQ(host.table.GetAt(index)->m_fileName, QStringLiteral("blue\\sky.cwc"));
    // The name comes from the sample reader, not from the file name.
    EXPECT_EQ(host.table.GetAt(index)->m_name, host.sampleName);

    // Starts from -1 again, so the old entry can only be found by searching the table, not through
    // the index passed in.
    std::int32_t again = -1;
    ASSERT_TRUE(Run(again, [](CDlgColorSelect& d) {
        EXPECT_EQ(d.m_mode, CDlgColorSelect::ColorMode) << "the mode of the last OK";
        Pick(d, "sky");
    }));
    EXPECT_EQ(again, index);
    EXPECT_EQ(host.table.GetSize(), before + 1);
}

TEST_F(ColorSelectTest, ATextureIsFoundWhateverTheCaseOfItsPath)
{
    const int stored = host.table.AddTexture(QStringLiteral("WOOD\\OAK.bmp"), QStringLiteral("OAK"));
    const qsizetype before = host.table.GetSize();
    std::int32_t index = -1;
    ASSERT_TRUE(Run(index, [](CDlgColorSelect& d) {
        auto* tabs = d.GetDlgItemAs<QTabBar>(CDlgColorSelect::IDC_TABS);
        ASSERT_EQ(tabs->count(), 2);
        // The tabs follow the folder names, stone at 0 and wood at 1.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(Titles(d), QStringList({"Oak", "pine"}));
        Pick(d, "Oak");
    }));
    EXPECT_EQ(index, stored);
    EXPECT_EQ(host.table.GetSize(), before);

    // Opening on that entry: texture mode, the wood tab, the oak picture chosen.
    std::int32_t shown = stored;
    Run(shown, [](CDlgColorSelect& d) {
        EXPECT_EQ(d.m_mode, CDlgColorSelect::TextureMode);
        EXPECT_EQ(d.GetDlgItemAs<QTabBar>(CDlgColorSelect::IDC_TABS)->currentIndex(), 1);
        EXPECT_EQ(d.Pictures()->GetSelection(), 0);
    }, false);
    EXPECT_EQ(shown, stored) << "Cancel keeps the index";
}

TEST_F(ColorSelectTest, NothingReadableChosenKeepsTheIndex)
{
    const qsizetype before = host.table.GetSize();
    std::int32_t index = 2;
    // OK returns true even when the chosen sample cannot be read; only the unchanged index and
    // table size show that nothing was taken.
    ASSERT_TRUE(Run(index, [this](CDlgColorSelect& d) {
        ChooseMode(d, CDlgColorSelect::IDC_COLOR_MODE);
        Pick(d, "sea");
        // The picture was listed while the file existed, so the failure arises only when OK reads
        // the sample.
        QFile::remove(host.folder("color") + "/blue/sea.cwc"); // gone before OK
    }));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(host.table.GetSize(), before) << "no entry without a record";

    std::int32_t unknown = 9999;
    ASSERT_TRUE(Run(unknown, [](CDlgColorSelect& d) { d.Pictures()->SetSelection(-1); }));
    EXPECT_EQ(unknown, -1) << "an index that names no entry counts as none";
}
