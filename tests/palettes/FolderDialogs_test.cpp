// The parts folder dialogs over a temporary parts folder, built from the resource library: create,
// rename, move and delete at each level, siblings that share a caption, "." and ".." refused, the
// move dialog's own parent refused, and a symbolic link inside a deleted folder left alone.
#include "elements/ResourceDialogTest.h"

#include "palettes/PartsFolderOperations.h"
#include "palettes/skFolderChangeDialog.h"
#include "palettes/skFolderMoveDialog.h"
#include "palettes/skFolderNameDialog.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Each test gets its own temporary tree with two categories: under parts the tabs CHAIR (椅子) and
// DESK (机), DESK holding WOOD and WOOD holding OAK, and under walls the tab PANEL. The folder
// dialog itself is not run modally; the tests call its handlers directly and read its lists.
class FolderDialogsTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        // Without the resource source no dialog can be built, so the tree and the message handler
        // are not set up either.
        if (!source)
            return;
        // Questions are answered Yes; every text is kept.
        platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            // The low four bits carry the button set and the higher ones icons and the like. With
            // the usual Win32 values a question 0x24 gives 4, Yes/No, and is answered Yes;
            // anything else gets OK.
            return int((request.type & 0xF) == platform::ui::MB_YESNO ? platform::ui::IDYES : platform::ui::IDOK);
        });
        parts = root.filePath(QStringLiteral("parts"));
        walls = root.filePath(QStringLiteral("walls"));
        // The lists show CHAIR before DESK although DESK is made first, so in the tests index 0 is
        // 椅子 and index 1 is 机.
        Make(parts, QStringLiteral("DESK"), QStringLiteral("机"));
        Make(parts + QStringLiteral("/DESK"), QStringLiteral("WOOD"), QStringLiteral("木製"));
        Make(parts + QStringLiteral("/DESK/WOOD"), QStringLiteral("OAK"), QStringLiteral("オーク"));
        Make(parts, QStringLiteral("CHAIR"), QStringLiteral("椅子"));
        Make(walls, QStringLiteral("PANEL"), QStringLiteral("パネル"));
    }

    // mkpath also makes missing parents, so the first call for a category creates its root as
    // well. The caption is stored in the folder, apart from the folder's name.
    static void Make(const QString& parent, const QString& name, const QString& caption)
    {
        ASSERT_TRUE(QDir().mkpath(parent + QLatin1Char('/') + name));
        ASSERT_TRUE(PartsFolders::WriteCaption(parent + QLatin1Char('/') + name, caption));
    }
    std::unique_ptr<skFolderChangeDialog> Open()
    {
        auto dialog = std::make_unique<skFolderChangeDialog>(
            std::vector<PartsCategory>{{5, QStringLiteral("パーツ"), parts}, {6, QStringLiteral("壁面"), walls}});
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // setCurrentIndex alone does not emit activated, the signal of a user's choice. It is emitted
    // by hand so that the dialog refills the lists of the levels below.
    static void Choose(skFolderChangeDialog& dialog, unsigned id, int index)
    {
        QComboBox* list = dialog.List(id);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static QStringList Entries(skFolderChangeDialog& dialog, int level)
    {
        QStringList texts;
        const QComboBox* list = dialog.List(skFolderChangeDialog::kLevelLists[level - 1]);
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    // Answers the next modal dialog of class D: fill, then OK.
    template <class D>
    static void Answer(std::function<void(D&)> fill)
    {
        // The timer fires only once an event loop runs, which is the one of the modal dialog.
        // Answer therefore has to be called before the handler that opens the dialog, since that
        // handler does not return until the dialog closes.
        QTimer::singleShot(0, [fill] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            dialog->OnOK();
            // A refused OK leaves the dialog open. Cancelling it then ends its event loop;
            // otherwise the handler under test would not return.
            if (dialog->isVisible())
                dialog->OnCancel();
        });
    }
    static void Name(const QString& caption, const QString& folder)
    {
        // The texts are captured by value because the lambda runs after Name has returned.
        Answer<skFolderNameDialog>([caption, folder](skFolderNameDialog& d) {
            d.GetDlgItemAs<QLineEdit>(skFolderNameDialog::IDC_CLASS)->setText(caption);
            d.GetDlgItemAs<QLineEdit>(skFolderNameDialog::IDC_FOLDER)->setText(folder);
        });
    }
    static QString Caption(const QString& folder)
    {
        QFile file(folder + QStringLiteral("/TABNAME.TXT"));
        // The file is opened first so that a folder without a caption file gives an empty string,
        // whatever ReadFolderTabName would fall back to.
        return file.open(QIODevice::ReadOnly) ? ReadFolderTabName(folder, {}) : QString();
    }

    QTemporaryDir root;
    QString parts, walls;
};

TEST_F(FolderDialogsTest, CreateRenameAndDeleteAtEachLevel)
{
    auto dialog = Open();
    ASSERT_EQ(dialog->List(skFolderChangeDialog::IDC_CATEGORY)->count(), 2);
    EXPECT_EQ(Entries(*dialog, 1), (QStringList{QStringLiteral("椅子"), QStringLiteral("机")}));
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 1);
    // Choosing the tab also selects the first entry of the levels below it: DESK shows WOOD, and
    // WOOD shows OAK.
    EXPECT_EQ(Entries(*dialog, 3), QStringList{QStringLiteral("オーク")});
    const QString places[] = {parts, parts + QStringLiteral("/DESK"), parts + QStringLiteral("/DESK/WOOD")};
    // Level 2, for example, creates NEW2 in parts/DESK, renames it to NEW2X and deletes it again,
    // so each level starts from the original tree.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const QString name = QStringLiteral("NEW%1").arg(level);
        Name(QStringLiteral("新規%1").arg(level), name);
        dialog->OnCreate(level);
        const QString folder = places[level - 1] + QLatin1Char('/') + name;
        ASSERT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(Caption(folder), QStringLiteral("新規%1").arg(level));
        EXPECT_EQ(dialog->List(skFolderChangeDialog::kLevelLists[level - 1])->currentText(), QStringLiteral("新規%1").arg(level))
            << "the new folder is selected, the levels above keep theirs";
        if (level > 1) {
            EXPECT_EQ(dialog->List(skFolderChangeDialog::kLevelLists[0])->currentText(), QStringLiteral("机"));
        }

        Name(QStringLiteral("改名%1").arg(level), name + QStringLiteral("X"));
        dialog->OnRename(level);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(Caption(folder + QStringLiteral("X")), QStringLiteral("改名%1").arg(level));

        messages.clear();
        dialog->OnDelete(level);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages[0].contains(QStringLiteral("改名%1").arg(level))) << "the question names the caption";
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("X")));
        // Back to the desk's branch for the next level.
        Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 1);
    }
}

TEST_F(FolderDialogsTest, SiblingsSharingACaptionAreToldApartByTheirPlace)
{
    Make(parts, QStringLiteral("TABLE"), QStringLiteral("机"));
    auto dialog = Open();
    ASSERT_EQ(Entries(*dialog, 1), (QStringList{QStringLiteral("椅子"), QStringLiteral("机"), QStringLiteral("机")}));
    // Index 2 is TABLE, the second 机. A look-up by caption would find DESK first and delete the
    // wrong folder.
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 2);
    EXPECT_EQ(dialog->GetSelectedFolderPath(1), parts + QStringLiteral("/TABLE"));
    dialog->OnDelete(1);
    EXPECT_FALSE(QFileInfo::exists(parts + QStringLiteral("/TABLE")));
    EXPECT_TRUE(QFileInfo::exists(parts + QStringLiteral("/DESK/WOOD/OAK"))) << "the first of the two is left alone";
}

TEST_F(FolderDialogsTest, ADeleteLeavesWhatALinkInsidePointsTo)
{
    QTemporaryDir outside;
    QFile kept(outside.filePath(QStringLiteral("keep.m3d")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // A delete that followed the link would take keep.m3d with it; just the link itself may go.
    ASSERT_TRUE(QFile::link(outside.path(), parts + QStringLiteral("/CHAIR/elsewhere")));
    auto dialog = Open();
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 0);
    dialog->OnDelete(1);
    EXPECT_FALSE(QFileInfo::exists(parts + QStringLiteral("/CHAIR")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.m3d"))));
    // A path outside the category is never acted on.
    EXPECT_FALSE(PartsFolders::Delete(parts, outside.path()));
    // This path begins with the category's own path yet leads to its parent, so a comparison of
    // the beginnings alone would let it through.
    EXPECT_FALSE(PartsFolders::Delete(parts, parts + QStringLiteral("/..")));
}

TEST_F(FolderDialogsTest, MovesAcrossTabsAndCategoriesAndRefusesItsOwnParent)
{
    auto dialog = Open();
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 1); // 机
    // The level-2 folder to the other tab.
    Answer<skFolderMoveDialog>([](skFolderMoveDialog& move) {
        auto* tabs = move.GetDlgItemAs<QComboBox>(skFolderChangeDialog::kLevelLists[0]);
        tabs->setCurrentIndex(0); // 椅子
    });
    dialog->OnMove(2);
    EXPECT_TRUE(QFileInfo(parts + QStringLiteral("/CHAIR/WOOD/OAK")).isDir());
    EXPECT_EQ(dialog->List(skFolderChangeDialog::kLevelLists[1])->currentText(), QStringLiteral("木製"))
        << "the moved folder is shown in its new place";

    // Its own parent is refused.
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 0);
    messages.clear();
    // The lists are left as they open, on the present parent. OK is refused, and Answer then
    // cancels the dialog.
    Answer<skFolderMoveDialog>([](skFolderMoveDialog&) {});
    dialog->OnMove(2);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages[0], QStringLiteral("移動元と同じフォルダが指定されています。"));
    EXPECT_TRUE(QFileInfo(parts + QStringLiteral("/CHAIR/WOOD")).isDir());

    // A tab to the other category, chosen by name.
    Answer<skFolderMoveDialog>([](skFolderMoveDialog& move) {
        auto* categories = move.GetDlgItemAs<QComboBox>(skFolderChangeDialog::IDC_CATEGORY);
        categories->setCurrentIndex(categories->findText(QStringLiteral("壁面")));
    });
    dialog->OnMove(1);
    // CHAIR arrives with WOOD, which the first move put there; the steps of this test build on
    // each other.
    EXPECT_TRUE(QFileInfo(walls + QStringLiteral("/CHAIR/WOOD")).isDir());
    EXPECT_EQ(dialog->List(skFolderChangeDialog::IDC_CATEGORY)->currentText(), QStringLiteral("壁面"));
}

TEST_F(FolderDialogsTest, TheNameDialogRefusesBadAndTakenNames)
{
    auto dialog = Open();
    struct Case
    {
        const char *caption, *folder;
        const char* message; // null: accepted
    } cases[] = {
        {"", "", "フォルダ名、分類名を入力してください"},
        {"新", "", "フォルダ名を入力してください"},
        {"", "NEW", "分類名を入力してください"},
        {"新", "A,B", "フォルダ名に使用できない文字"},
        {"新", ".", "フォルダ名に使用できない文字"},
        {"新", "..", "フォルダ名に使用できない文字"},
        {"新", "DESK", "入力されたフォルダはすでに存在しています。"},
        {"机", "NEW", "入力された分類名はすでに存在しています。"},
        {"新,旧", "desk", nullptr}, // a comma in a caption, a name differing in case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        messages.clear();
        // The last argument is true for a new folder and false for a rename. The dialog is not run
        // modally, so OnOK is called directly and no Answer is needed.
        skFolderNameDialog name(*dialog, 0, true);
        ASSERT_TRUE(name.Create());
        name.GetDlgItemAs<QLineEdit>(skFolderNameDialog::IDC_CLASS)->setText(QString::fromUtf8(c.caption));
        name.GetDlgItemAs<QLineEdit>(skFolderNameDialog::IDC_FOLDER)->setText(QString::fromUtf8(c.folder));
        name.OnOK();
        if (c.message) {
            // Exactly one message even when both fields are empty: the first case gets one
            // combined text, not one for each field.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
    }
    // Renaming a folder to its own name with a new caption passes.
    Choose(*dialog, skFolderChangeDialog::kLevelLists[0], 1);
    skFolderNameDialog rename(*dialog, 0, false);
    ASSERT_TRUE(rename.Create());
    // The folder field opens with the present name and stays as it is, so the check for taken
    // names has to leave out the folder being renamed.
    EXPECT_EQ(rename.GetDlgItemText(skFolderNameDialog::IDC_FOLDER), QStringLiteral("DESK"));
    rename.GetDlgItemAs<QLineEdit>(skFolderNameDialog::IDC_CLASS)->setText(QStringLiteral("デスク"));
    messages.clear();
    rename.OnOK();
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
