// Qt's own texts follow the interface's language.
#include "platform/ui/QtTranslations.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslations, MessageBoxButtonsAndFileDialogsSpeakJapanese)
{
    // The translator comes back already installed on the application, and the test has to remove
    // and delete it at the end.
    QTranslator* translator = platform::ui::InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_NE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    QFileDialog dialog;
    // A native dialog would bring the platform's own labels, and Qt's translation would not show
    // in them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_NE(dialog.labelText(QFileDialog::FileName), QStringLiteral("File &name:"));
    // Removed so that later tests in the same process get Qt's untranslated texts back.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
