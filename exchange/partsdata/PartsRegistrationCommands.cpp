/*
 * Two commands around one CSV list: recording walks the parts trees and saves their present state,
 * and the difference command reads such a list back and hands it to the packager. Each asks for
 * its file first and ends without a message when none is chosen. The trees and the data folder are
 * then held in locals, and the work function passed to the wait box fills further locals with its
 * outcome. Those are read only after the box has closed, to choose between the error message and
 * the closing one.
 */
#include "exchange/partsdata/PartsRegistrationCommands.h"

#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartAttrCsvCommands.h"
#include "exchange/partsdata/PartsDataFolders.h"
#include "exchange/partsdata/PartsRegistration.h"
#include "palettes/PaletteServices.h"
#include "planview/DocumentCommands.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CDlgWait.h"
#include "uikit/CTSFileDialog.h"

#include <QDate>
#include <QDir>

namespace {

using namespace platform::ui;

const QString kListFilter = QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv||");
const QString kRecordTitle = QStringLiteral("現在のパーツ登録状況を記録");
const QString kDifferenceTitle = QStringLiteral("改廃差分の作成");
// The panel under the file list that says which recorded list to choose.
constexpr unsigned kDifferenceGuide = 1611;

// Gives an empty string when there is no application object; both commands pass the result on as
// it is.
QString dataFolder()
{
    const IModelApplication* application = ModelServices::Application();
    return application ? application->GetCommonDataFolder() : QString();
}

// Runs the work behind the wait box.
void runWaiting(const std::function<void()>& work)
{
    // The callers read their captured locals as soon as this function returns, so DoModal must not
    // come back before the work has ended. That is why Finish follows work() and is not called
    // earlier.
    CDlgWait wait(
        [&work](CDlgWait& box) {
            work();
            box.Finish();
        },
        PaletteServices::Get().GetMainWindow());
    wait.DoModal();
}

// The title is fixed to the difference command; the recording command has its own title and calls
// ShowMessageBox directly.
void tell(const QString& text, unsigned icon)
{
    ShowMessageBox(PaletteServices::Get().GetMainWindow(), text, kDifferenceTitle, MB_OK | icon);
}

} // namespace

void PartsRegistrationCommands::RecordPartsRegistration()
{
    using PartsDataFolders::Tool;
    // Taken once, before the dialog opens, and used for both the suggested file name and the
    // list's header, so the two name the same day even if the dialog stays open past midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    // Month and day go in without leading zeros: 5 March 2024 suggests "2024年3月5日のパーツ登録状況.csv".
    CTSFileDialog dialog(false, QStringLiteral("csv"),
                         QStringLiteral("%1年%2月%3日のパーツ登録状況.csv").arg(today.year()).arg(today.month()).arg(today.day()),
                         kListFilter);
    dialog.m_request.title = kRecordTitle;
    dialog.m_request.overwritePrompt = true;
    dialog.m_request.startFolder = PartsDataFolders::StartFolder(Tool::RegistrationRecord);
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();
    // Remembered before anything is written, so the choice is kept even when writing fails.
    PartsDataFolders::Remember(Tool::RegistrationRecord, path);
    const std::vector<PartsLayerTree> trees = PartsDataHost::Get().LayerTrees();
    const QString data = dataFolder();
    bool written = false;
    qsizetype parts = 0;
    QString error;
    runWaiting([&] {
        const PartsRegistration records = CollectPartsRegistration(trees, data);
        // The records live only inside the work function, so their number is carried out for the
        // closing message.
        parts = qsizetype(records.size());
        written = platform::paths::WriteFileReplacing(
            path, PartAttrCsv::EncodeCsvFile(RegistrationListText(records, now), platform::text::TextEncoding::Utf16LE),
            &error);
    });
    QWidget* owner = PaletteServices::Get().GetMainWindow();
    if (!written)
        ShowMessageBox(owner,
                       QStringLiteral("ファイル %1 を作成できません").arg(QDir::toNativeSeparators(path))
                           + (error.isEmpty() ? QString() : u'\n' + error),
                       kRecordTitle, MB_OK | MB_ICONEXCLAMATION);
    else
        ShowMessageBox(owner,
                       QStringLiteral("パーツ %1 件の登録状況を次のファイルに記録しました。\r\n\r\n%2\r\n\r\n"
                                      "あとで［改廃差分の作成］にこのファイルを指定すると、その後に追加・更新・削除したパーツの差分を作成できます。")
                           .arg(parts)
                           .arg(QDir::toNativeSeparators(path)),
                       kRecordTitle, MB_OK | MB_ICONINFORMATION);
}

void PartsRegistrationCommands::MakeRevisionDifference()
{
    const std::optional<PartAttrCsvCommands::ChosenCsv> chosen = PartAttrCsvCommands::ChooseAndReadCsv(
        kDifferenceTitle, PartsDataFolders::Tool::RevisionDifference, kDifferenceGuide);
    if (!chosen)
        return;
    // Two outcomes are kept apart here: no value at all ends the command silently above, while a
    // value without text is a chosen file that could not be read, which the user is told.
    if (!chosen->text) {
        tell(QStringLiteral("ファイル %1 を読めません").arg(QDir::toNativeSeparators(chosen->path)), MB_ICONEXCLAMATION);
        return;
    }
    const std::vector<PartsLayerTree> trees = PartsDataHost::Get().LayerTrees();
    const QString data = dataFolder();
    QStringList notes;
    // Lines that are refused do not stop the run. They gather in notes, which are shown only with
    // the closing message of a successful run.
    const PartsRegistration recorded =
        ReadRegistrationList(*chosen->text, RegistrationTreeFolders(trees, data), notes);
    // The user is not asked for this folder, so the closing message has to name it.
    const QString packageFolder = QDir(QDir::homePath()).filePath(QStringLiteral("DISTRIB"));
    DiffPackageResult result;
    runWaiting([&] { result = MakeRevisionDiffPackage(recorded, trees, data, packageFolder, QDateTime::currentDateTime()); });
    if (!result.error.isEmpty()) {
        tell(QStringLiteral("改廃差分を作成できませんでした。\r\n\r\n") + result.error, MB_ICONEXCLAMATION);
        return;
    }
    QString done = QStringLiteral("以下のフォルダに改廃差分ファイル CBDSTRIB.LZH を作成しました（追加・更新 %1 件、削除 %2 件）。\r\n\r\n%3\r\n\r\n"
                                  "配布先でこのファイルをコンテンツ更新プログラム CBUPD に渡して実行すると、配布元とパーツの同期を取ることができます。")
                       .arg(result.added)
                       .arg(result.deleted)
                       .arg(QDir::toNativeSeparators(packageFolder));
    // Joined on after the arg calls are done, so a "%1" inside a noted line stays as it was
    // written.
    if (!notes.isEmpty())
        done += QStringLiteral("\r\n\r\n記録ファイルの次の行は使いませんでした:\r\n") + notes.join(QStringLiteral("\r\n"));
    tell(done, MB_ICONINFORMATION);
}

void PartsRegistrationCommands::Add()
{
    DocumentCommands::AddGroup("partsregistration", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        // Neither handler captures the document: both commands work on the parts folders and not
        // on the open layout.
        document->MapCommand(DocCmd::PartRegistrationRecord, [] { RecordPartsRegistration(); });
        document->MapCommand(DocCmd::PartRevisionDifference, [] { MakeRevisionDifference(); });
    });
}
