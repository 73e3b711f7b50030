// The editable list edited in place by keys, and the bitmap dialog's preview panel.
#include "uikit/CBmpDialog.h"
#include "uikit/CListEditCtrl.h"

#include "elements/ResourceDialogTest.h"

#include "platform/ui/Dialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ListEditTest = elementtest::ResourceDialogTest;

TEST_F(ListEditTest, ACellIsEditedInPlaceByKeysOnlyInAnEditableColumn)
{
    CListEditCtrl list;
    list.setColumnCount(2);
    list.resize(300, 200);
    // An item constructed with the list as its parent is added to the list and deleted with it.
    new QTreeWidgetItem(&list, {QStringLiteral("幅"), QStringLiteral("1200")});
    new QTreeWidgetItem(&list, {QStringLiteral("奥行"), QStringLiteral("700")});
    // Column 0 gets no entry, which is why F2 on it must open no editor.
    list.m_editableColumns[1] = 1;
    list.show();
    QSignalSpy ended(&list, &CListEditCtrl::editEnded);

    list.setCurrentItem(list.topLevelItem(0), 0);
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(list.Editor(), nullptr) << "the name column takes no edit";

    list.setCurrentItem(list.topLevelItem(1), 1);
    QTest::keyClick(&list, Qt::Key_F2);
    ASSERT_NE(list.Editor(), nullptr);
    EXPECT_EQ(list.Editor()->text(), QStringLiteral("700"));
    // Column 1 begins where column 0 ends, so the width of the first header section is the
    // expected left edge.
    EXPECT_EQ(list.Editor()->geometry().left(), list.header()->sectionSize(0)) << "the editor lies over its cell";
    // Selecting everything first makes the typed digits replace 700 instead of joining it.
    QTest::keyClick(list.Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list.Editor(), QStringLiteral("750"));
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("750"));
    EXPECT_EQ(list.m_modified, 1);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toInt(), 1);
    EXPECT_EQ(ended[0][1].toInt(), 1);

    // The same text again: not modified, still told.
    list.m_modified = 0;
    list.setCurrentItem(list.topLevelItem(1), 1);
    QTest::keyClick(&list, Qt::Key_F2);
    // Return commits the unchanged 750. The spy keeps counting from the first edit, hence two
    // signals in all.
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    EXPECT_EQ(list.m_modified, 0);
    EXPECT_EQ(ended.size(), 2);
    // The name is far wider than 40 pixels, so it is cut and ends in three dots.
    EXPECT_EQ(CListEditCtrl::MakeShortString(list.fontMetrics(), QStringLiteral("とても長いパーツの名前"), 40).right(3),
              QStringLiteral("..."));
}

TEST_F(ListEditTest, TheBitmapPreviewKeepsProportionsAndCountsKilobytes)
{
    // The width decides the scale: 200 / 640 makes 480 into 150, and (200 - 150) / 2 = 25 centres
    // it vertically. In the next case the height decides, leaving 50 on either side.
    EXPECT_EQ(CBmpDialog::PreviewRect({640, 480}, QRect(0, 0, 200, 200)), QRect(0, 25, 200, 150));
    EXPECT_EQ(CBmpDialog::PreviewRect({100, 200}, QRect(0, 0, 200, 200)), QRect(50, 0, 100, 200));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wood.bmp"));
    // Three bytes a pixel are saved as a 24-bit bitmap, which gives the "16 millions" below.
    QImage picture(64, 32, QImage::Format_RGB888);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(path, "BMP"));
    const QStringList texts = CBmpDialog::Describe(path);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("Width: 64 pixels"));
    EXPECT_EQ(texts[1], QStringLiteral("Height: 32 pixels"));
    EXPECT_EQ(texts[2], QStringLiteral("Colors: 16 millions"));
    // Sizes round up: the pixels take 64 * 3 * 32 = 6144 bytes, exactly 6 Kb, and the file header
    // makes it 7.
    EXPECT_EQ(texts[3], QStringLiteral("Size: %1 Kb").arg((QFileInfo(path).size() + 1023) / 1024)) << "kilobytes, not bytes";
    EXPECT_TRUE(CBmpDialog::Describe(folder.filePath(QStringLiteral("none.bmp"))).isEmpty());

    // The panel beside a file dialog follows its current file.
    QFileDialog files;
    CDialog* panel = CBmpDialog::AttachPreview(files);
    ASSERT_NE(panel, nullptr);
    // The signal is emitted by hand, so the dialog need not be shown nor a file chosen in it.
    emit files.currentChanged(path);
    EXPECT_EQ(panel->GetDlgItemText(CBmpDialog::IDC_WIDTH), QStringLiteral("Width: 64 pixels"));
    // Sent after a valid picture, so the empty text shows that the old description was cleared.
    emit files.currentChanged(folder.filePath(QStringLiteral("none.bmp")));
    EXPECT_EQ(panel->GetDlgItemText(CBmpDialog::IDC_WIDTH), QString()) << "no bitmap, no texts";
}

} // namespace
