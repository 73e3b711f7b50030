// Registering island patterns from the parts selected on the plan and editing pattern files, through
// the palette's commands and the registration dialog: the values it is given and takes, the
// boundary lines dragged in its preview, values it refuses, and files written only on OK.
#include "CatalogueFixture.h"

#include "palettes/skAttrLayout.h"
#include "palettes/skLayoutHelp.h"
#include "palettes/skLayoutPalette.h"
#include "parts/island/PlaceCode.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelPreView.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "support/WindowWait.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace palettetest;

namespace {

// Both paths are relative to the fixture's data folder and are resolved with data.filePath where a
// master is made.
const char* const kDesk = "parts/デスク/平机/奥行700/Desk1200x700.m3d";
const char* const kChair = "parts/チェア/事務用/回転椅子/Chair.m3d";

// Holds what the tests share: a temporary folder and a pattern folder of their own, helpers that
// put parts on the plan and work the dialog, and the list of thumbnails found at the start. A
// usual test places parts, opens the palette, queues an answer for the modal dialog, sends a
// palette command and then looks at the folders.
class IslandRegistrationTest : public CatalogueTest
{
protected:
    // tempBefore is read in the initialiser list, before the body overwrites TMPDIR, so the
    // destructor can put the old value back.
    IslandRegistrationTest() : tempBefore(qgetenv("TMPDIR"))
    {
        // Thumbnails are captured into the temporary folder: a folder of this test's own, so that
        // other tests running at the same time cannot change what the checks below count.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        QDir().mkpath(data.filePath("layout"));
        // The layer's folder has to be set before Open, because the palette is made for that layer
        // and lists the patterns found there.
        services.folders[skLayoutPalette::kIslandPatternLayer] = data.filePath("layout");
        thumbnailsBefore = Thumbnails();
    }

    // Puts a part on the plan much as a user would, with its master registered in the document
    // first. The master is fetched back by the index AddPartMaster returns, and the part keeps
    // that same index.
    skPart* Place(const char* file, double x, double y, bool select = true)
    {
        const int index = document->AddPartMaster(new skPartMaster(data.filePath(file)));
        auto* part = new skPart(document->GetPartMasterAt(index), 0, 5, nullptr, 0.0, 0.0);
        part->SetMasterIndex(index);
        part->m_position = skPoint(x, y);
        part->UpdateTransform();
        // The bounds are stored after the position and the transform are set, so that they
        // describe the part where it stands.
        StoreBounds(*part);
        document->GetPrimitiveList()->AddTail(part);
        if (select)
            part->Select();
        return part;
    }
    // Two desks side by side with a chair in front of each, selected; a desk far off, not.
    std::vector<skPart*> PlaceIsland()
    {
        // A braced list is evaluated from left to right, so the vector has the order in which the
        // parts entered the document. The round trip test relies on this when it compares stored
        // part i with parts[i].
        std::vector<skPart*> parts{Place(kDesk, 0, 0), Place(kDesk, 1200, 0), Place(kChair, 300, -700),
                                   Place(kChair, 1500, -700)};
        // If this desk were taken along, the part count would be 5 and the united box would reach
        // out towards 9000, so both checks would notice it.
        Place(kDesk, 9000, 9000, false);
        return parts;
    }
    skLayoutPalette* Open()
    {
        // Also kept in the member, since the tests send their commands through it after Open has
        // returned.
        palette = Make<skLayoutPalette>(103, skLayoutPalette::kIslandPatternLayer);
        Settle();
        return palette;
    }
    QStringList Patterns() const
    {
        // The files have made-up names, so callers that take the first entry do so while a single
        // pattern exists.
        return QDir(data.filePath("layout")).entryList({QStringLiteral("*.QFL")}, QDir::Files, QDir::Name);
    }
    static QStringList Thumbnails()
    {
        // QDir::temp follows TMPDIR, so this looks into the test's own folder once the constructor
        // has run.
        return QDir::temp().entryList({QStringLiteral("$CB*.BMP")}, QDir::Files, QDir::Name);
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, the same as an empty file does.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static int PreviewParts(skAttrLayout& dialog)
    {
        // The preview list also holds the boundary lines, so the parts are told apart by their
        // type instead of by the list's size.
        int parts = 0;
        for (skPrimitive* object : dialog.GetPreviewList().GetAliveMembers())
            parts += dynamic_cast<skPart*>(object) ? 1 : 0;
        return parts;
    }
    // Types into an edit of the shown dialog.
    static void Type(skAttrLayout& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        ASSERT_TRUE(edit);
        // Focus is given first so that a later Leave really takes it away from this edit; setText
        // alone does not move it.
        edit->setFocus();
        edit->setText(text);
    }
    // Moves the focus on, as a click elsewhere does.
    static void Leave(skAttrLayout& dialog, unsigned nextId)
    {
        dialog.GetDlgItem(nextId)->setFocus();
        // Lets events posted by the focus change run before the caller reads the other edits.
        QCoreApplication::processEvents();
    }
    // The registration of PlaceIsland's parts, named and accepted; the pattern file written.
    QString RegisterIsland()
    {
        // Returns an empty string when no pattern was written, which callers have to check before
        // they load the file.
        PlaceIsland();
        Open();
        // The answer is queued before the command, because OnPartCommand shows the modal dialog
        // and comes back after it has closed. A callback that returns true ends the dialog with
        // OK, one that returns false with Cancel.
        AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
            dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島A"));
            return true;
        });
        palette->OnPartCommand(skLayoutPalette::kRegister);
        return Patterns().isEmpty() ? QString() : QDir(data.filePath("layout")).filePath(Patterns().first());
    }

    ~IslandRegistrationTest() override
    {
        // A null value means TMPDIR was not set at all, so it is removed again instead of being
        // left set to an empty string. This body runs before the members are destroyed, so the
        // variable no longer names the temporary folder when that is deleted.
        if (tempBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tempBefore);
    }

    // Null until Open has been called.
    skLayoutPalette* palette = nullptr;
    const QByteArray tempBefore;
    QTemporaryDir temp;
    // Taken after TMPDIR has been switched; a capture that is not cleaned up shows as a difference
    // from this list.
    QStringList thumbnailsBefore;
};

// A shown, modeless dialog of the registering kind over the given parts.
struct OpenDialog
{
    // Fills the dialog by hand with what a registration starts from: the parts, the box around
    // them as span and boundary, and the registering flag. No palette is involved, so tests can
    // work the dialog without a modal loop.
    explicit OpenDialog(const std::vector<skPart*>& parts)
    {
        skRect united;
        for (size_t i = 0; i < parts.size(); ++i) {
            dialog.AddPreviewPart(*parts[i], 0);
            skRect box;
            parts[i]->GetBoundsRect(box);
            box.Normalize();
            // The first box starts the union, so nothing but the boxes of the parts goes into it.
            if (i == 0)
                united = box;
            else
                skRect::Union(united, box, united);
        }
        auto& v = dialog.m_values;
        v.name = QStringLiteral("島");
        v.spanX = united.Width();
        v.spanY = united.Height();
        v.registering = 1;
        // The order is both y values first, then both x values; the tests index it in the same
        // way.
        v.boundary = {united.y1, united.y2, united.x1, united.x2};
        // EXPECT is used because the ASSERT macros return from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(dialog.Create(nullptr));
        dialog.show();
        dialog.activateWindow();
        // The drags need a window that is really on screen, with its preview laid out, before plan
        // points are turned into pixels.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWindowWaitMs));
    }
    // There is no palette here to clear up after the dialog, so a thumbnail named in its values is
    // removed by hand.
    ~OpenDialog()
    {
        if (!dialog.m_values.thumbnailPath.isEmpty())
            QFile::remove(dialog.m_values.thumbnailPath);
    }
    // Drags the boundary line at a plan point to another in the edit preview.
    void Drag(const skPoint& from, const skPoint& to)
    {
        CCorbelPreView* view = dialog.GetEditView();
        // Both ends are converted before the button goes down, so a view that changes during the
        // drag cannot shift the target. Rounding to whole pixels means that the line lands near
        // the requested point, not exactly on it.
        const QPoint a = view->ToPixel(from).toPoint(), b = view->ToPixel(to).toPoint();
        QTest::mousePress(view, Qt::LeftButton, {}, a);
        QTest::mouseMove(view, b);
        QTest::mouseRelease(view, Qt::LeftButton, {}, b);
    }
    // Serves as the tolerance for dragged distances, which are rounded to pixels.
    double Scale() { return dialog.GetEditView()->Transform().scale; }

    skAttrLayout dialog;
};

} // namespace

TEST_F(IslandRegistrationTest, SelectedDesksAndChairsBecomeAPatternFileThatReadsBackAsRegistered)
{
    const std::vector<skPart*> parts = PlaceIsland();
    // The plan starts on a layer other than the island pattern layer that services.layers is
    // expected to hold at the end.
    document->SetCurrentLayer(skLayoutPalette::kSinglePartsLayer, false);
    Open();
    skRect united;
    // Starts the union with the first part's box; the loop adds that box once more, which changes
    // nothing.
    parts.front()->GetBoundsRect(united);
    united.Normalize();
    for (skPart* part : parts) {
        skRect box;
        part->GetBoundsRect(box);
        box.Normalize();
        skRect::Union(united, box, united);
    }
    AnswerModal<skAttrLayout>([&](skAttrLayout& dialog) {
        const skAttrLayoutValues& v = dialog.m_values;
        EXPECT_EQ(PreviewParts(dialog), 4) << "only the selected parts";
        EXPECT_DOUBLE_EQ(v.spanX, united.Width());
        EXPECT_DOUBLE_EQ(v.spanY, united.Height());
        EXPECT_EQ(v.boundary, (std::array<double, 4>{united.y1, united.y2, united.x1, united.x2}));
        EXPECT_EQ(v.registering, 1);
        EXPECT_TRUE(dialog.GetDlgItem(skAttrLayout::IDC_SAVE_AS)->isHidden());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("島パターンの登録"));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(skAttrLayout::IDC_AUTOMATIC));
        EXPECT_FALSE(dialog.GetDlgItem(skAttrLayout::IDC_FILE)->isEnabled());
        // The repeated list holds no boundary lines, so its size is the number of parts alone: 4 x
        // 9 = 36.
        EXPECT_EQ(dialog.RepeatModel().List().GetAliveMembers().size(), 36u) << "four parts in 3 x 3 cells";
        // A name has to be given, since OK is refused while the name is empty.
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島A"));
        return true;
    });
    palette->OnPartCommand(skLayoutPalette::kRegister);
    // The checks in the callback count for nothing if no dialog opens, so the number answered is
    // checked as well.
    EXPECT_EQ(dialogsAnswered, 1);
    ASSERT_EQ(Patterns().size(), 1);
    const QString file = QDir(data.filePath("layout")).filePath(Patterns().first());
    EXPECT_EQ(palette->GetItemPaths(), QStringList{file});
    // The file's name is made up; the palette shows the name typed.
    EXPECT_EQ(palette->GetGrid()->GetItemTitle(0), QStringLiteral("島A"));
    EXPECT_EQ(services.layers, std::vector<int>{skLayoutPalette::kIslandPatternLayer});
    EXPECT_EQ(Thumbnails(), thumbnailsBefore) << "the captured thumbnail is not left behind";

    skLayoutMaster read;
    ASSERT_EQ(skLayoutMaster::LoadFile(read, file, false), 0);
    EXPECT_EQ(read.GetName(), QStringLiteral("島A"));
    EXPECT_DOUBLE_EQ(read.m_spanX, united.Width());
    EXPECT_EQ(read.m_autoThumbnail, 1);
    const QImage preview = read.GetPreviewImage();
    EXPECT_EQ(preview.size(), QSize(skAttrLayout::kThumbnailSize, skAttrLayout::kThumbnailSize));
    ASSERT_EQ(read.GetPartCount(), 4);
    // Positions in the file are relative to the centre of the united box, not to the plan. If the
    // box ran from 0 to 2400 in x, its centre would be 1200 and a part at x = 1200 would be stored
    // as 0.
    const skPoint centre = united.Center();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.m_partPlaces[i], 0);
        EXPECT_DOUBLE_EQ(read.m_partPositions[i].x, parts[i]->m_position.x - centre.x);
        EXPECT_DOUBLE_EQ(read.m_partPositions[i].y, parts[i]->m_position.y - centre.y);
        ASSERT_TRUE(read.m_partMasters[i]);
        EXPECT_TRUE(read.m_partMasters[i]->Equals(*parts[i]->m_pMaster)) << i;
    }
    // The boundary is relative to the centre too: x2 - (x1 + x2) / 2 is half the width.
    EXPECT_EQ(read.m_boundary[skLayoutMaster::MaxX], united.Width() / 2);
}

TEST_F(IslandRegistrationTest, CancelAndNothingSelectedWriteNothing)
{
    // Nothing has been placed yet, so the command finds an empty selection and answers with a
    // message instead of the dialog.
    Open();
    palette->OnPartCommand(skLayoutPalette::kRegister);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38425)});
    EXPECT_EQ(dialogsAnswered, 0);

    PlaceIsland();
    AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島"));
        dialog.SetDlgItemText(skAttrLayout::IDC_SPAN_X, QStringLiteral("abc")); // Cancel asks nothing about it
        return false;
    });
    palette->OnPartCommand(skLayoutPalette::kRegister);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_TRUE(Patterns().isEmpty());
    // Still the one message from the first command; the cancelled dialog has added none.
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(Thumbnails(), thumbnailsBefore);
}

TEST_F(IslandRegistrationTest, EditingAPatternSavesTheChangedSizesAndCancelLeavesTheFile)
{
    const QString file = RegisterIsland();
    ASSERT_FALSE(file.isEmpty());
    skLayoutMaster before;
    ASSERT_EQ(skLayoutMaster::LoadFile(before, file, false), 0);
    // The file is compared byte for byte after Cancel, so even a rewrite with the same values but
    // other bytes would be noticed.
    const QByteArray bytes = Bytes(file);
    palette->GetGrid()->SetSelection(0);

    AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("別の名前"));
        return false;
    });
    palette->OnPartCommand(skLayoutPalette::kEdit);
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_EQ(Thumbnails(), thumbnailsBefore);

    // The extra 200 is shared equally by the two sides: each gap becomes 100 and the right
    // boundary, measured from the centre, moves out by 100. The parts keep their places relative
    // to the centre.
    const double newSpan = before.m_spanX + 200;
    AnswerModal<skAttrLayout>([&](skAttrLayout& dialog) {
        EXPECT_EQ(dialog.windowTitle(), platform::ui::LoadString(38309));
        EXPECT_FALSE(dialog.GetDlgItem(skAttrLayout::IDC_SAVE_AS)->isHidden());
        EXPECT_EQ(dialog.GetDlgItemText(skAttrLayout::IDC_NAME), QStringLiteral("島A"));
        EXPECT_EQ(PreviewParts(dialog), 4);
        EXPECT_EQ(dialog.GetPreviewList().GetAliveMembers().size(), 8u) << "and the four boundary lines";
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島B"));
        Type(dialog, skAttrLayout::IDC_SPAN_X, platform::text::format(u"%.1lf", newSpan));
        // The gaps are worked out when the span edit loses the focus, so they are read after this
        // step.
        Leave(dialog, skAttrLayout::IDC_SPAN_Y);
        EXPECT_EQ(dialog.GetDlgItemText(skAttrLayout::IDC_GAP_LEFT), QStringLiteral("100.0"));
        EXPECT_EQ(dialog.GetDlgItemText(skAttrLayout::IDC_GAP_RIGHT), QStringLiteral("100.0"));
        return true;
    });
    palette->OnPartCommand(skLayoutPalette::kEdit);
    // The new name does not give a new file: the pattern is saved over the one it was read from.
    EXPECT_EQ(Patterns().size(), 1);
    EXPECT_EQ(palette->GetGrid()->GetSelection(), 0);
    skLayoutMaster after;
    ASSERT_EQ(skLayoutMaster::LoadFile(after, file, false), 0);
    EXPECT_EQ(after.GetName(), QStringLiteral("島B"));
    // The edit holds one decimal, so a value that has gone through its text can be off by up to
    // 0.05.
    EXPECT_NEAR(after.m_spanX, newSpan, 0.05);
    EXPECT_NEAR(after.m_gapLeft, 100, 0.05);
    EXPECT_NEAR(after.m_gapRight, 100, 0.05);
    EXPECT_NEAR(after.m_boundary[skLayoutMaster::MaxX], before.m_boundary[skLayoutMaster::MaxX] + 100, 0.05);
    ASSERT_EQ(after.GetPartCount(), before.GetPartCount());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(after.m_partPositions[i].x, before.m_partPositions[i].x, 0.05);
        EXPECT_TRUE(after.m_partMasters[i]->Equals(*before.m_partMasters[i]));
    }
    EXPECT_EQ(Thumbnails(), thumbnailsBefore);
}

TEST_F(IslandRegistrationTest, HostileValuesAreRefusedAndTheDialogStaysOpen)
{
    OpenDialog open({Place(kDesk, 0, 0)});
    skAttrLayout& dialog = open.dialog;
    // Each row is one text typed into one edit of an otherwise valid dialog. A message of 0 means
    // that some message must appear but its wording is not compared.
    const struct
    {
        unsigned id;
        const char* text;
        int message; // string number, 0 for the range message
    } cases[] = {
        {skAttrLayout::IDC_SPAN_X, "abc", 38334},    {skAttrLayout::IDC_SPAN_X, ".", 38334},
        {skAttrLayout::IDC_SPAN_Y, "", 38334},       {skAttrLayout::IDC_GAP_LEFT, "1e5", 38335},
        {skAttrLayout::IDC_SPAN_X, "0", 0},          {skAttrLayout::IDC_SPAN_X, "2000000", 0},
        {skAttrLayout::IDC_SPAN_Y, "99999999999999999999999999999999999999999", 0},
        {skAttrLayout::IDC_GAP_TOP, "5000000", 0},   {skAttrLayout::IDC_GAP_LEFT, "-5000", 38334},
        {skAttrLayout::IDC_NAME, "", 38384},
    };
    // Puts the dialog back into a state that OK would take, so that each refusal comes from the
    // one value typed. The boxes are cleared as well, because the loop looks at the first one.
    const auto reset = [&] {
        for (unsigned id : {skAttrLayout::IDC_SPAN_X, skAttrLayout::IDC_SPAN_Y})
            dialog.SetDlgItemText(id, QStringLiteral("1200"));
        for (unsigned id : {skAttrLayout::IDC_GAP_LEFT, skAttrLayout::IDC_GAP_TOP, skAttrLayout::IDC_GAP_RIGHT,
                            skAttrLayout::IDC_GAP_BOTTOM})
            dialog.SetDlgItemText(id, QStringLiteral("0"));
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島"));
        dialog.m_values.spanX = dialog.m_values.spanY = 1200;
        boxes.clear();
    };
    for (const auto& c : cases) {
        reset();
        Type(dialog, c.id, QString::fromLatin1(c.text));
        // click() does not move the focus, so the edit just typed into has not been left when OK
        // checks it.
        dialog.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
        EXPECT_EQ(dialog.result(), 0) << c.text;
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        ASSERT_FALSE(boxes.isEmpty()) << c.text;
        if (c.message)
            EXPECT_EQ(boxes.first(), platform::ui::LoadString(unsigned(c.message))) << c.text;
        // The limit alone would let minus infinity through, hence the separate test for a finite
        // number.
        EXPECT_TRUE(std::isfinite(dialog.m_values.spanX) && dialog.m_values.spanX <= skAttrLayout::kMaxSpan) << c.text;
    }
    // The same dialog accepts good values after all the refusals, so none of them has left it
    // stuck.
    reset();
    dialog.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << boxes.join(u'|').toStdString();
}

TEST_F(IslandRegistrationTest, DraggedBoundaryLinesDecideWhichPartsRepeat)
{
    OpenDialog open({Place(kDesk, 0, 0), Place(kDesk, 1200, 0)});
    skAttrLayout& dialog = open.dialog;
    // A copy, because the dialog changes its own boundary with each accepted drag.
    const auto b0 = dialog.m_values.boundary;
    const double spanX = dialog.m_values.spanX, middleY = (b0[0] + b0[1]) / 2;

    // The left line 200 further out: the span and the left gap grow by as much.
    open.Drag({b0[skLayoutMaster::MinX], middleY}, {b0[skLayoutMaster::MinX] - 200, middleY});
    EXPECT_TRUE(boxes.isEmpty());
    // The distance is measured, not taken as 200, because the mouse moves in whole pixels. The
    // span and the gap are then compared with what was really moved.
    const double moved = b0[skLayoutMaster::MinX] - dialog.m_values.boundary[skLayoutMaster::MinX];
    EXPECT_NEAR(moved, 200, open.Scale());
    EXPECT_DOUBLE_EQ(dialog.m_values.spanX, spanX + moved);
    EXPECT_EQ(dialog.GetDlgItemText(skAttrLayout::IDC_GAP_LEFT), platform::text::format(u"%.1lf", moved));

    // The left line across the first desk's box is pushed back out to it.
    open.Drag({dialog.m_values.boundary[skLayoutMaster::MinX], middleY}, {300, middleY});
    EXPECT_DOUBLE_EQ(dialog.m_values.boundary[skLayoutMaster::MinX], b0[skLayoutMaster::MinX]);
    EXPECT_EQ(dialog.GetDlgItemText(skAttrLayout::IDC_GAP_LEFT), QStringLiteral("0.0"));

    // Lower line above the upper one: refused, the lines stay.
    boxes.clear();
    const auto b1 = dialog.m_values.boundary;
    const double middleX = (b1[2] + b1[3]) / 2;
    // The target lies 300 beyond the upper line, so the two lines would change places.
    open.Drag({middleX, b1[skLayoutMaster::MinY]}, {middleX, b1[skLayoutMaster::MaxY] + 300});
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38423)});
    EXPECT_EQ(dialog.m_values.boundary, b1);

    // Both desks into the bottom-left corner: nothing repeats, the lines and place codes go back,
    // and OK is still taken.
    boxes.clear();
    // First step: the lower line goes to 20 below the upper one. This is accepted and leaves both
    // desks in the bottom row.
    open.Drag({middleX, b1[skLayoutMaster::MinY]}, {middleX, b1[skLayoutMaster::MaxY] - 20});
    const auto b2 = dialog.m_values.boundary;
    // Stops here if that drag was refused, since the next one starts from the lines it left.
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // The left line is gripped 500 below the lower line, well away from the point where the two
    // cross.
    const double belowLower = b2[skLayoutMaster::MinY] - 500;
    open.Drag({b2[skLayoutMaster::MinX], belowLower}, {b2[skLayoutMaster::MaxX] - 20, belowLower});
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38474)});
    // The lines go back to where the last accepted drag left them, not to where the dialog
    // started, and so the desks keep the bottom row code.
    EXPECT_EQ(dialog.m_values.boundary, b2);
    for (skPrimitive* object : dialog.GetPreviewList().GetAliveMembers())
        if (dynamic_cast<skPart*>(object))
            EXPECT_EQ(GetPlaceCode(*object), skLayoutMaster::BottomRow);

    // The help window opens once.
    dialog.GetDlgItemAs<QPushButton>(skAttrLayout::IDC_HELP)->click();
    dialog.GetDlgItemAs<QPushButton>(skAttrLayout::IDC_HELP)->click();
    EXPECT_EQ(dialog.findChildren<skLayoutHelp*>().size(), 1);

    boxes.clear();
    dialog.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << boxes.join(u'|').toStdString();
}

TEST_F(IslandRegistrationTest, APatternFileWithSizesOfNoNumberOpensAndIsNotSavedAsItIs)
{
    // Built directly, because the dialog would refuse such values.
    skLayoutMaster hostile;
    hostile.m_name = QStringLiteral("壊れた島");
    hostile.m_spanX = std::numeric_limits<double>::quiet_NaN();
    hostile.m_spanY = 1e300;
    hostile.m_gapLeft = -std::numeric_limits<double>::infinity();
    hostile.m_boundary = {-1e308, 1e308, std::numeric_limits<double>::quiet_NaN(), 0};
    // The count is set before entry 0 of the part arrays is filled.
    hostile.SetPartCount(1);
    hostile.m_partMasters[0] = std::make_unique<skPartMaster>(data.filePath(kDesk));
    hostile.m_partScaleX[0] = hostile.m_partScaleY[0] = hostile.m_partScaleZ[0] = 1;
    const QString file = QDir(data.filePath("layout")).filePath(QStringLiteral("hostile.QFL"));
    // SaveFile takes these numbers without complaint, so it is left to the dialog to refuse them.
    ASSERT_EQ(hostile.SaveFile(file, QString()), 0);
    const QByteArray bytes = Bytes(file);
    Open();
    palette->GetGrid()->SetSelection(0);
    AnswerModal<skAttrLayout>([&](skAttrLayout& dialog) {
        // OK is tried inside the callback, where the dialog must stay open; returning false then
        // cancels it.
        dialog.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(boxes.isEmpty());
        return false;
    });
    palette->OnPartCommand(skLayoutPalette::kEdit);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_EQ(Bytes(file), bytes);
}

TEST_F(IslandRegistrationTest, ThumbnailsFromTheUsersFileAreTakenButNeverOverwrittenAndSaveAsKeepsTheOriginal)
{
    const QString picture = data.filePath("mine.bmp");
    // 40 x 30 differs from the square of a captured thumbnail, so the size of a stored preview
    // tells which of the two it came from.
    ASSERT_TRUE(Pic(40, 30).save(picture, "BMP"));
    const QByteArray pictureBytes = Bytes(picture);
    QString copy = QDir(data.filePath("layout")).filePath(QStringLiteral("copy.QFL"));
    // One handler answers both kinds of request: the copy's path for saving, the user's picture
    // for opening.
    const FileDialogHandler previous = FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        return FileDialogAnswer{true, request.save ? copy : picture, false};
    });

    // The user's picture chosen, then automatic again: the capture goes to a file of the dialog's own.
    PlaceIsland();
    Open();
    AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島"));
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_FROM_FILE)->click();
        EXPECT_TRUE(dialog.GetDlgItem(skAttrLayout::IDC_FILE)->isEnabled());
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_FILE)->click();
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_AUTOMATIC)->click();
        return true;
    });
    palette->OnPartCommand(skLayoutPalette::kRegister);
    ASSERT_EQ(Patterns().size(), 1);
    const QString file = QDir(data.filePath("layout")).filePath(Patterns().first());
    // The picture's path had been chosen before the switch back to automatic, so a capture written
    // to that path would have changed these bytes.
    EXPECT_EQ(Bytes(picture), pictureBytes);
    skLayoutMaster read;
    ASSERT_EQ(skLayoutMaster::LoadFile(read, file, false), 0);
    EXPECT_EQ(read.GetPreviewImage().width(), skAttrLayout::kThumbnailSize);

    // Editing with the user's picture, saved under another name: the copy has the picture and the
    // name, the original stays as it was, and the picture stays.
    const QByteArray original = Bytes(file);
    palette->GetGrid()->SetSelection(0);
    AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島の写し"));
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_FROM_FILE)->click();
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_FILE)->click();
        dialog.GetDlgItemAs<QAbstractButton>(skAttrLayout::IDC_SAVE_AS)->click();
        return true; // "save as" has closed it already; OK keeps its answer
    });
    palette->OnPartCommand(skLayoutPalette::kEdit);
    EXPECT_EQ(Bytes(file), original);
    EXPECT_EQ(Bytes(picture), pictureBytes);
    ASSERT_EQ(skLayoutMaster::LoadFile(read, copy, false), 0);
    EXPECT_EQ(read.GetName(), QStringLiteral("島の写し"));
    EXPECT_EQ(read.GetPreviewImage().size(), QSize(40, 30));
    // A pattern with a captured thumbnail has 1 here; 0 records that the picture came from a file.
    EXPECT_EQ(read.m_autoThumbnail, 0);
    EXPECT_EQ(Thumbnails(), thumbnailsBefore);
    // The handler refers to local variables of this test, so it is replaced before they go out of
    // scope.
    FileDialogs::SetHandler(previous);
}

TEST_F(IslandRegistrationTest, APatternFileThatCannotBeReadIsNotOfferedAndAFolderThatIsNoneGetsNoFile)
{
    const QString damaged = QDir(data.filePath("layout")).filePath(QStringLiteral("damaged.QFL"));
    {
        // The block ends the QFile's life, which writes out and closes the file before it is read
        // back below.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM\xff\xff\xff\x7f not a pattern");
    }
    const QByteArray bytes = Bytes(damaged);
    PlaceIsland();
    Open();
    palette->GetGrid()->SetSelection(0);
    palette->OnPartCommand(skLayoutPalette::kEdit);
    EXPECT_EQ(dialogsAnswered, 0) << "no empty pattern to save over the file";
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38421)});
    EXPECT_EQ(Bytes(damaged), bytes);

    // The folder shown is gone: told, nothing written, no thumbnail left behind.
    boxes.clear();
    AnswerModal<skAttrLayout>([](skAttrLayout& dialog) {
        dialog.SetDlgItemText(skAttrLayout::IDC_NAME, QStringLiteral("島"));
        return true;
    });
    // Registration is called directly here, so that it can be given a folder that does not exist
    // while the palette keeps its own.
    skAttrLayout dialog;
    skLayoutMaster master;
    QString fileName;
    EXPECT_EQ(RegisterIslandPattern(fileName, master, data.filePath("gone"), true, dialog), -1);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38446)});
    // Saving must not create the folder on the way either.
    EXPECT_FALSE(QFileInfo::exists(data.filePath("gone")));
    EXPECT_EQ(Thumbnails(), thumbnailsBefore);
}
