// The drawing-frame palette over a frames folder and a data folder: the paper's templates with
// their thumbnails (the default last), another paper's templates after a paper change, the frame
// saved under a proposed or typed name (the default's name refused), a template applied in place
// of the plan's frame with one undo, a template deleted, and the drawing buttons' commands.
#include "CatalogueFixture.h"

#include "document/AppPrinter.h"
#include "document/DocumentHost.h"
#include "elements/polyline/skPolyline.h"
#include "palettes/skFramePalette.h"
#include "planview/dialogs/skFrameDialogs.h"
#include "planview/frame/FrameTemplates.h"
#include "platform/ui/CommandAction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

using namespace palettetest;

namespace {

// Stands in for the application: it supplies the common data folder, where the default templates
// lie, and reports that the frame is being edited.
class CommonFolderHost : public IDocumentHost
{
public:
    QString GetCommonDataFolder() const override { return common; }
    bool IsFrameEditing() const override { return true; }
    QString common;
};

// The first argument puts the line on layer 1, the one LiveFrameObjects counts. The bounds are
// computed and stored before the line goes into a list.
skPolyline* FrameLine(double x1, double y1, double x2, double y2)
{
    auto* line = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
    skRect bounds;
    line->CalcBounds(bounds, nullptr);
    line->SetBounds(bounds);
    return line;
}

class FramePaletteTest : public CatalogueTest
{
protected:
    FramePaletteTest()
    {
        host3.common = data.filePath("common");
        QDir().mkpath(host3.common);
        services.folders[1] = data.filePath("frame");
        // The host is installed first because the printer is reached through DocumentHost::Get().
        // Printer and document both start as A4 (code 9) lying flat, 297 by 210 mm.
        DocumentHost::Set(&host3);
        DocumentHost::Get().GetPrinter().SetPrinterPaper(0, 9, 297, 210);
        document->GetPaper().m_paperType = 9;
        document->GetPaper().m_portrait = 0;
        document->SetCurrentLayer(1, false);
    }
    ~FramePaletteTest() override
    {
        // The window goes first so that what it holds is destroyed with the host still in place.
        // The printer is then put back from the paper a test chose, and the host is removed last,
        // before host3 itself is gone.
        window.reset();
        DocumentHost::Get().GetPrinter().SetPrinterPaper(0, 9, 297, 210);
        DocumentHost::Set(nullptr);
    }
    QString User(int code, const QString& name) const
    {
        return FrameTemplates::UserFolder(data.filePath("frame"), code) + u'/' + name + QStringLiteral(".Q3F");
    }
    // A template of `lines` horizontal lines 277 mm long (at 1:100).
    static QString Write(const QString& path, int lines)
    {
        QDir().mkpath(QFileInfo(path).path());
        skPaper paper;
        for (int i = 0; i < lines; ++i)
            paper.Frame().AddTail(FrameLine(-13850, i * 1000.0, 13850, i * 1000.0));
        EXPECT_TRUE(paper.SaveFrameFile(path));
        return path;
    }
    // The palette is kept in the member that Titles reads, so Open has to come before it.
    // Templates written beforehand are in the list when it returns.
    skFramePalette* Open()
    {
        palette = Make<skFramePalette>(552, 1);
        Settle();
        return palette;
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < palette->GetGrid()->GetCount(); ++i)
            titles << palette->GetGrid()->GetItemTitle(i);
        return titles;
    }
    int LiveFrameObjects() const
    {
        int count = 0;
        for (skPrimitive* object : document->GetPrimitiveList()->GetAliveMembers())
            count += object->m_layer == 1 ? 1 : 0;
        return count;
    }
    static bool HasInk(const QImage& picture)
    {
        // A pixel darker than mid-grey counts as ink; the first one ends the search, and an empty
        // or light picture gives false.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    CommonFolderHost host3;
    skFramePalette* palette = nullptr;
};

} // namespace

TEST_F(FramePaletteTest, ThePapersTemplatesAreListedByNameWithTheDefaultLastAndFollowThePaper)
{
    for (const char* name : {"b", "A", "c"})
        Write(User(9, QString::fromLatin1(name)), 2);
    Write(FrameTemplates::DefaultPath(host3.common, 9), 3);
    // Stored under paper code 8, so it must stay out of the list while the paper is 9.
    Write(User(8, QStringLiteral("A3用")), 1);
    Open();
    EXPECT_EQ(Titles(), (QStringList{"A", "b", "c", "既定の図面枠"}));
    EXPECT_EQ(palette->GetItemPaths().last(), FrameTemplates::DefaultPath(host3.common, 9));
    const QImage thumbnail = palette->GetGrid()->GetItemPicture(3);
    EXPECT_EQ(thumbnail.size(), QSize(199, 119));
    EXPECT_TRUE(HasInk(thumbnail)) << "the default template's lines are drawn";
    EXPECT_EQ(palette->SelectedPaperCode(), 9);
    EXPECT_TRUE(palette->GetDlgItemAs<QRadioButton>(skFramePalette::kLandscape)->isChecked());

    // A3 chosen upright: the printer, the document's paper and the list follow.
    auto* papers = palette->GetDlgItemAs<QComboBox>(skFramePalette::kPaperList);
    // The entry is found by its paper code, not by its position. ChangePaper(true) then asks for
    // the upright sheet, and A3 standing is 420 mm high; the check below allows 1 mm.
    papers->setCurrentIndex(papers->findData(8));
    palette->ChangePaper(true);
    EXPECT_EQ(Titles(), QStringList{"A3用"});
    EXPECT_EQ(document->GetPaper().m_paperType, 8);
    EXPECT_EQ(document->GetPaper().m_portrait, 1);
    EXPECT_NEAR(document->GetPaper().m_height, 420, 1);
    EXPECT_TRUE(palette->GetDlgItemAs<QRadioButton>(skFramePalette::kPortrait)->isChecked());
}

TEST_F(FramePaletteTest, TheDrawingButtonsPostTheirCommands)
{
    Open();
    for (unsigned id : {skFramePalette::kLineButton, skFramePalette::kTextButton, skFramePalette::kRectButton})
        palette->GetDlgItemAs<QAbstractButton>(id)->click();
    // The host records the commands in the order of the clicks: line, text, rectangle.
    EXPECT_EQ(host.posted, (std::vector<unsigned>{32777, 32781, 33132}));
}

TEST_F(FramePaletteTest, TheFrameIsSavedUnderTheProposedNameAndTheDefaultsNameIsRefused)
{
    Open();
    // Nothing drawn: nothing to save.
    palette->SaveFrame();
    EXPECT_EQ(boxes, QStringList{"図形がありません。先に作図してから保存してください。"});
    EXPECT_EQ(dialogsAnswered, 0);

    // With 図面枠1 and 図面枠2 taken, the proposed name has to be 図面枠3.
    for (int n : {1, 2})
        Write(User(9, QStringLiteral("図面枠%1").arg(n)), 1);
    document->GetPrimitiveList()->AddTail(FrameLine(0, 0, 10000, 0));
    QString proposed;
    // Each answer is queued from inside the one before, as the next dialog appears only after a
    // refusal. The three answers are the default's name, a path leading out of the folder and a
    // usable name.
    AnswerModal<skFrameSaveDialog>([&](skFrameSaveDialog& dialog) {
        proposed = dialog.GetDlgItemAs<QLineEdit>(skFrameSaveDialog::IDC_NAME)->text();
        dialog.GetDlgItemAs<QLineEdit>(skFrameSaveDialog::IDC_NAME)->setText(QStringLiteral("既定の図面枠"));
        // The refused name opens the dialog again.
        AnswerModal<skFrameSaveDialog>([this](skFrameSaveDialog& again) {
            again.GetDlgItemAs<QLineEdit>(skFrameSaveDialog::IDC_NAME)->setText(QStringLiteral("../outside"));
            AnswerModal<skFrameSaveDialog>([](skFrameSaveDialog& last) {
                last.GetDlgItemAs<QLineEdit>(skFrameSaveDialog::IDC_NAME)->setText(QStringLiteral("会議室"));
                return true;
            });
            return true;
        });
        return true;
    });
    palette->SaveFrame();
    EXPECT_EQ(proposed, QStringLiteral("図面枠3"));
    EXPECT_EQ(dialogsAnswered, 3);
    EXPECT_EQ(boxes.count(QStringLiteral("この名前は使用できません")), 2);
    // One folder up from the paper's own folder is where the typed path would have led.
    EXPECT_FALSE(QFileInfo::exists(data.filePath("frame/outside.Q3F")));
    ASSERT_TRUE(QFileInfo::exists(User(9, QStringLiteral("会議室"))));
    EXPECT_TRUE(Titles().contains(QStringLiteral("会議室")));
    skPaper saved;
    ASSERT_TRUE(saved.LoadFrameFile(User(9, QStringLiteral("会議室"))));
    EXPECT_EQ(saved.Frame().CountAlive(), 1);

    // The same name again: No keeps the file as it was.
    const QByteArray before = [&] { QFile f(User(9, QStringLiteral("会議室"))); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // A second line makes the plan's frame differ from the saved file, so an overwrite would show
    // in the bytes compared below.
    document->GetPrimitiveList()->AddTail(FrameLine(0, 500, 10000, 500));
    boxes.clear();
    answers = {platform::ui::IDNO};
    AnswerModal<skFrameSaveDialog>([](skFrameSaveDialog& dialog) {
        dialog.GetDlgItemAs<QLineEdit>(skFrameSaveDialog::IDC_NAME)->setText(QStringLiteral("会議室"));
        return true;
    });
    palette->SaveFrame();
    EXPECT_EQ(boxes, QStringList{"同じ名前の図面枠があります。上書きしますか？"});
    QFile after(User(9, QStringLiteral("会議室")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(FramePaletteTest, APickedTemplateReplacesThePlansFrameAfterAskingAndOneUndoBringsItBack)
{
    Write(User(9, QStringLiteral("three")), 3);
    // By name broken comes before three, so it is index 0 in the grid and three is index 1.
    QFile broken(User(9, QStringLiteral("broken")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a template");
    broken.close();
    Open();
    ASSERT_EQ(Titles(), (QStringList{"broken", "three"}));

    // An empty plan is not asked.
    Click(*palette->GetGrid(), 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(LiveFrameObjects(), 3);
    document->GetPrimitiveList()->ResetFrameLayerLives();

    // A broken template changes nothing, after the question.
    answers = {platform::ui::IDYES};
    Click(*palette->GetGrid(), 0);
    // The file has to be read successfully before the old frame is removed; otherwise a Yes here
    // would leave the plan without a frame.
    EXPECT_EQ(LiveFrameObjects(), 3);

    // No keeps the frame; Yes replaces it, and one undo brings the old one back.
    document->GetPrimitiveList()->AddTail(FrameLine(0, 0, 500, 0));
    boxes.clear();
    answers = {platform::ui::IDNO};
    Click(*palette->GetGrid(), 1);
    EXPECT_EQ(boxes, QStringList{"現在の図面枠を消去して、選択したものに入れ替えます。\nよろしいですか？"});
    // Three lines of the template and the one just added.
    EXPECT_EQ(LiveFrameObjects(), 4);
    answers = {platform::ui::IDYES};
    Click(*palette->GetGrid(), 1);
    // The four old lines are gone and the template's three are there.
    EXPECT_EQ(LiveFrameObjects(), 3);
    // Removing the old lines and adding the new ones is a single undo step, so one call goes from
    // 3 back to 4.
    document->OnEditUndo();
    EXPECT_EQ(LiveFrameObjects(), 4);
    EXPECT_FALSE(palette->IsBusy());
}

TEST_F(FramePaletteTest, ATemplateIsDeletedFromItsContextMenuAfterAsking)
{
    const QString file = Write(User(9, QStringLiteral("old")), 1);
    Open();
    // The menu and the command work on the selected item, so the selection is made first.
    palette->GetGrid()->SetSelection(0);
    std::unique_ptr<QMenu> menu = palette->BuildContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(platform::ui::findCommand(menu.get(), skFramePalette::kDelete));

    answers = {platform::ui::IDNO};
    // The command is called directly instead of through the menu, which was checked just for
    // offering it.
    palette->OnPartCommand(skFramePalette::kDelete);
    EXPECT_TRUE(QFileInfo::exists(file));
    answers = {platform::ui::IDYES};
    // The selection is made again so that the second try does not depend on the first having kept
    // it.
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(skFramePalette::kDelete);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Titles().isEmpty());
    EXPECT_EQ(boxes.first(), QStringLiteral("この図面枠を削除しますか"));
}
