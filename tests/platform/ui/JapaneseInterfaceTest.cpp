// The interface speaks Japanese whatever the machine's locale: Qt's file dialogs included.
#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/JapaneseInterface.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QHeaderView>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(JapaneseInterface, SizesTypesAndDates)
{
    // Below 1024 the plain count of bytes is shown, from there on one decimal: 32256 / 1024 gives
    // 31.5 KB. TB is the largest unit, so 5000 TB is not scaled further. The casts to qint64 are
    // needed because an int cannot hold a value shifted by 40 bits.
    const struct
    {
        qint64 bytes;
        const char16_t* text;
    } sizes[] = {{0, u"0 バイト"}, {1023, u"1023 バイト"}, {1024, u"1.0 KB"}, {32256, u"31.5 KB"},
                 {5 * 1024 * 1024, u"5.0 MB"}, {qint64(3) << 40, u"3.0 TB"}, {qint64(5000) << 40, u"5000.0 TB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(platform::ui::FileSizeText(c.bytes), QString::fromUtf16(c.text)) << c.bytes;
    // For a folder the second argument has no influence on the text.
    EXPECT_EQ(platform::ui::FileTypeText(true, QStringLiteral("d")), QStringLiteral("フォルダー"));
    // The suffix is shown in capitals, and without one the word for file stands alone.
    EXPECT_EQ(platform::ui::FileTypeText(false, QStringLiteral("q3d")), QStringLiteral("Q3D ファイル"));
    EXPECT_EQ(platform::ui::FileTypeText(false, {}), QStringLiteral("ファイル"));
    // Month, day and minutes are padded to two digits, the hour is not: 4:05, not 04:05.
    EXPECT_EQ(platform::ui::FileDateText(QDateTime(QDate(2026, 12, 7), QTime(4, 5))), QStringLiteral("2026/12/07 4:05"));
    // A date that was not set gives an empty text.
    EXPECT_TRUE(platform::ui::FileDateText({}).isEmpty());
}

// Under LANG=C (as the tests run) a file dialog shown after the start shows Japanese columns,
// and numbers and dates take Japanese formats by default.
TEST(JapaneseInterface, FileDialogColumnsAreJapaneseUnderTheCLocale)
{
    // A default-constructed QLocale copies the current default, so it must be taken before the
    // start changes it.
    const QLocale before;
    platform::ui::StartJapaneseInterface();
    // The next tests of this program find Qt as it was.
    const auto restore = qScopeGuard([&] {
        // The guard runs on every way out, including a failed ASSERT, which returns early. Each
        // translator found under the application object is taken out of use before it is deleted.
        QLocale::setDefault(before);
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QFile file(folder.filePath(QStringLiteral("plan.dxf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2048 bytes make exactly the 2.0 KB expected in the size column.
    file.write(QByteArray(2048, 'x'));
    file.close();

    QFileDialog dialog(nullptr, QString(), folder.path());
    // A native dialog would have no Qt model or tree view to look into. The option has to be set
    // before the dialog is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_NE(dialog.proxyModel(), nullptr) << "the dialog got no Japanese columns when it showed";
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    // The folder is read on another thread and reported through the event loop.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    // Two rows are expected, the file and the subfolder. If they are already there, the signal may
    // have gone by and waiting would time out. The spy exists before the count, so a load that
    // ends in between is still recorded.
    if (files->rowCount(files->index(folder.path())) < 2)
        ASSERT_TRUE(loaded.wait(30000)) << "the folder never loaded";
    QAbstractItemModel& shown = *dialog.proxyModel();
    // The file model gives source indexes, while the Japanese texts are in the proxy, so each
    // index is mapped before its columns are read.
    const QModelIndex plan = dialog.proxyModel()->mapFromSource(files->index(file.fileName()));
    const QModelIndex sub = dialog.proxyModel()->mapFromSource(files->index(folder.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(plan.isValid() && sub.isValid());
    EXPECT_EQ(shown.data(plan.siblingAtColumn(1)).toString(), QStringLiteral("2.0 KB"));
    EXPECT_EQ(shown.data(plan.siblingAtColumn(2)).toString(), QStringLiteral("DXF ファイル"));
    EXPECT_EQ(shown.data(sub.siblingAtColumn(2)).toString(), QStringLiteral("フォルダー"));
    // The expected date is read from the file itself, because the time of writing differs from run
    // to run.
    EXPECT_EQ(shown.data(plan.siblingAtColumn(3)).toString(),
              QFileInfo(file.fileName()).lastModified().toString(QStringLiteral("yyyy/MM/dd H:mm")));
    EXPECT_EQ(shown.headerData(1, Qt::Horizontal).toString(), QStringLiteral("サイズ"));
    // The type column holds フォルダー whole, not "フ…ー".
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    // The column must be wider than the bare text, since a cell also needs room for its margins.
    EXPECT_GT(tree->header()->sectionSize(2), QFontMetrics(tree->font()).horizontalAdvance(QStringLiteral("フォルダー")));
    dialog.hide();
}

} // namespace
