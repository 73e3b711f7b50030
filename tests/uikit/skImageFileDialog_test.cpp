/*
 * Checks how the save dialog for images keeps the file name in step with the chosen type, first as
 * a plain function from name and type label to new name, then in a real dialog on screen. The
 * second test draws its size choice from the resource library, so it installs that library as the
 * global resource source and puts the previous one back at the end. Its answer to the dialog has
 * to be armed before DoModal, which blocks until the dialog closes.
 */
#include "uikit/skImageFileDialog.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

TEST(skImageFileDialog, TypeChangeRename)
{
    const QString jpeg = QStringLiteral("JPEG形式(*.jpg,*.jpeg,*.jpe)");
    struct Case { const char* name; QString label; const char* renamed; };
    // Trailing dots go before the extension is added, so "plan.." becomes "plan.jpg". For ".bmp"
    // the fourth-last character is the first one, so stripping leaves an empty name, which stays
    // empty.
    const Case cases[] = {
        {"plan", jpeg, "plan.jpg"},
        {"plan.bmp", jpeg, "plan.jpg"},
        {"plan.", jpeg, "plan.jpg"},
        {"plan..", jpeg, "plan.jpg"},
        {"plan.abc", jpeg, "plan.jpg"},      // a fourth-last dot drops the last four characters
        {"plan.jpeg", jpeg, "plan.jpeg.jpg"}, // no dot fourth from the end
        {"plan.jpg", QStringLiteral("Windowsビットマップ(*.bmp;*.dib)"), "plan.bmp"},
        {"plan.bmp", QStringLiteral("拡張メタファイル(*.emf)"), "plan.emf"},
        {"plan.bmp", QStringLiteral("モザイクス用メタファイル(*.mxm)"), "plan.mxm"},
        {"plan.bmp", QStringLiteral("すべてのファイル(*.*)"), "plan.bmp"}, // no known type: unchanged
        {"", jpeg, ""},                      // no name: nothing to put an extension on
        {".bmp", jpeg, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skImageFileDialog::OnTypeChange(QString::fromUtf8(c.name), c.label), QString::fromUtf8(c.renamed))
            << c.name;
}

// The dialog on screen: the chosen type renames the file, the size choice of the resources'
// template starts at the normalised size and answers the one checked.
TEST(skImageFileDialog, OnScreenRenameAndSizeChoice)
{
    // The size choice comes from a template in this library, so without it the test is skipped
    // rather than failed.
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        GTEST_SKIP() << "the tree has no resource library";
    auto library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
    platform::ui::LibraryResources resources(*library);
    // The source is global and points at a local object, so the previous one is kept and must be
    // restored before this test returns.
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&resources);
    QTemporaryDir folder;

    struct Seen { bool checkedStart = false; QString renamed; };
    Seen seen;
    // Runs inside the modal loop that DoModal starts below; it notes what it sees in seen, and the
    // checks follow once the dialog has closed.
    testwait::ModalDialogAnswer answer([&seen](QWidget* widget) {
        auto* file = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(file, nullptr) << "not the file dialog";
        QFileDialog& dialog = *file;
        const auto radios = dialog.findChildren<QRadioButton*>();
        for (QRadioButton* radio : radios)
            if (radio->text().startsWith(QStringLiteral("中")))
                seen.checkedStart = radio->isChecked();
        // Selecting a filter from code does not send filterSelected, which Qt sends for a user's
        // choice, so the signal that drives the renaming is emitted by hand.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        emit dialog.filterSelected(dialog.nameFilters().at(1));
        // This is the object name Qt gives the name field of its own, non-native file dialog.
        seen.renamed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        for (QRadioButton* radio : radios)
            if (radio->text().startsWith(QStringLiteral("大")))
                radio->setChecked(true);
        // QFileDialog makes accept protected; calling it through QDialog gets past that, and the
        // virtual call still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    skImage3DSaveDialog dialog(2500, folder.filePath("view.bmp"),
                               QStringLiteral("Windowsビットマップ(*.bmp)|*.bmp|JPEG形式(*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe||"),
                               nullptr);
    dialog.m_request.startFolder = folder.path();
    ASSERT_TRUE(dialog.DoModal());
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(seen.checkedStart) << "2500 starts at the middle size";
    EXPECT_EQ(seen.renamed, QStringLiteral("view.jpg"));
    EXPECT_EQ(dialog.m_nSize, 3000);
    // The filter index counts from 1, so the list's entry at position 1, JPEG, is reported as 2.
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    EXPECT_EQ(QFileInfo(dialog.GetPathName()).fileName(), QStringLiteral("view.jpg"));
    platform::ui::setResourceSource(previous);
}
