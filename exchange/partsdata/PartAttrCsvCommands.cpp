/*
 * Runs the export and the import of the part attribute CSV as document commands. The export lets
 * the user choose file and encoding, collects the rows from the host's layer trees, then encodes
 * and writes them in one go. The import reads and decodes a chosen file, applies its rows,
 * refreshes the palettes and lists the notes. Both runs call back into PartsRun::Step after each
 * part file, and its answer decides whether they go on. PartsRun keeps the main window disabled
 * while it lives, so each command ends its block before it shows the outcome.
 */
#include "exchange/partsdata/PartAttrCsvCommands.h"

#include "app/mainframe/ShellDialogs.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "exchange/partsdata/CCodepageSelectFileDialog.h"
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsDataFolders.h"
#include "palettes/PaletteServices.h"
#include "planview/DocumentCommands.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/BoundedRead.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "uikit/CTSFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

using namespace platform::ui;
using platform::text::TextEncoding;

// Pairs of caption and pattern separated by bars, with a double bar as the end of the list.
const QString kCsvFilter = QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv||");
// The limit handed to readBounded: 256 << 20 is 268,435,456 bytes. A read that does not answer Ok
// leaves the chosen file without text.
constexpr qint64 kMaxCsvSize = qint64(256) << 20;

QString cannotOpenCsv(const QString& path)
{
    return QStringLiteral("ＣＳＶファイル %1 を開くことができません").arg(QDir::toNativeSeparators(path));
}

// The progress dialog over the disabled main window while a run goes through the part files.
class PartsRun
{
public:
    // When the dialog cannot be created the object still exists without one, and its destructor
    // still enables the main window. Callers must check Created() before the first Step, which
    // uses the dialog unchecked.
    PartsRun(int total, const QString& stopQuestion, const QString& stopCaption)
        : m_owner(PaletteServices::Get().GetMainWindow()), m_total(total), m_question(stopQuestion),
          m_caption(stopCaption)
    {
        PaletteServices::Get().EnableMainWindow(false);
        m_dialog = std::make_unique<skProgressDialog>(m_owner);
        if (!m_dialog->Create(m_owner)) {
            m_dialog.reset();
            return;
        }
        // At least 1, so that a run over no files does not get the empty range 0 to 0.
        m_dialog->SetRange(0, std::max(total, 1));
        m_dialog->SetPos(0);
        m_dialog->show();
    }
    // The body runs before the members are destroyed, so the main window is enabled again while
    // the progress dialog still exists.
    ~PartsRun() { PaletteServices::Get().EnableMainWindow(true); }
    PartsRun(const PartsRun&) = delete;
    PartsRun& operator=(const PartsRun&) = delete;

    bool Created() const { return m_dialog != nullptr; }

    // After one part file: false when the user chose to stop.
    bool Step(const QString& fileName)
    {
        ++m_done;
        m_dialog->SetPos(m_done);
        m_dialog->SetStatus(QStringLiteral("%1 を処理中...").arg(fileName));
        m_dialog->setWindowTitle(QStringLiteral("実行中...[%1/%2]").arg(m_done).arg(m_total));
        // The run occupies the thread that handles the window events. Without this call the dialog
        // would neither repaint nor notice a click on its cancel button.
        QCoreApplication::processEvents();
        if (!m_dialog->IsCancelled())
            return true;
        // The second button is the default, so pressing Enter at the question continues the run
        // instead of stopping it.
        if (ShowMessageBox(m_dialog.get(), m_question, m_caption, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDOK)
            return false;
        // The request to cancel is withdrawn, or the next part file would bring up the same
        // question again.
        m_dialog->ResetCancel();
        m_dialog->show();
        return true;
    }

private:
    QWidget* m_owner;
    int m_total;
    int m_done = 0;
    QString m_question;
    QString m_caption;
    std::unique_ptr<skProgressDialog> m_dialog;
};

} // namespace

void PartAttrCsvCommands::ExportPartAttrCsv()
{
    CCodepageSelectFileDialog dialog(kCsvFilter);
    dialog.m_request.title = QStringLiteral("パーツ属性一括CSV出力");
    dialog.m_request.startFolder = PartsDataFolders::StartFolder(PartsDataFolders::Tool::AttributeCsvOutput);
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();
    // The folder is kept before anything is written, so it holds for the next time even when the
    // export is stopped or fails.
    PartsDataFolders::Remember(PartsDataFolders::Tool::AttributeCsvOutput, path);
    const TextEncoding encoding = dialog.Encoding();

    IPartsDataHost& host = PartsDataHost::Get();
    host.ReloadPartsFolderLists();
    const std::vector<PartsLayerTree> trees = host.LayerTrees();
    PartAttrCsv::ExportResult exported;
    {
        // The files are counted beforehand to give the progress dialog its total.
        PartsRun run(PartAttrCsv::CountPartFiles(trees), QStringLiteral("ＣＳＶ出力を中止します。よろしいですか？"),
                     QStringLiteral("ＣＳＶ出力の中止"));
        if (!run.Created()) {
            AfxMessageBox(QStringLiteral("メモリ不足です"), MB_OK);
            return;
        }
        exported = PartAttrCsv::ExportPartAttributes(trees, [&run](const QString& name) { return run.Step(name); });
    }
    int replaced = 0;
    const QByteArray bytes = PartAttrCsv::EncodeCsvFile(exported.text, encoding, &replaced);
    QString error;
    // A stopped run gets this far too: the text it returned is written to the chosen file, and
    // only the completion message is left out.
    if (!platform::paths::WriteFileReplacing(path, bytes, &error)) {
        AfxMessageBox(cannotOpenCsv(path) + (error.isEmpty() ? QString() : u'\n' + error), MB_ICONEXCLAMATION);
        return;
    }
    if (exported.stopped)
        return;
    QString done = QStringLiteral("パーツ属性一括CSV出力が完了しました");
    if (replaced > 0)
        done += QStringLiteral("\nShift_JISで書けない %1 文字を「?」に置き換えました。").arg(replaced);
    ShowMessageBox(PaletteServices::Get().GetMainWindow(), done, QStringLiteral("完了"), MB_OK | MB_ICONINFORMATION);
}

std::optional<PartAttrCsvCommands::ChosenCsv>
PartAttrCsvCommands::ChooseAndReadCsv(const QString& title, PartsDataFolders::Tool tool, unsigned panelTemplate)
{
    CTSFileDialog dialog(true, QStringLiteral("csv"), QString(), kCsvFilter);
    dialog.m_request.title = title;
    dialog.m_request.mustExist = true;
    dialog.m_request.panel.templateNumber = panelTemplate;
    dialog.m_request.startFolder = PartsDataFolders::StartFolder(tool);
    if (!dialog.DoModal())
        return std::nullopt;
    ChosenCsv chosen{dialog.GetPathName(), std::nullopt};
    // Remembered before the file is opened, so a file that cannot be read still moves the tool's
    // start folder.
    PartsDataFolders::Remember(tool, chosen.path);
    QFile file(chosen.path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)
        && platform::text::readBounded(file, kMaxCsvSize, bytes) == platform::text::BoundedRead::Ok)
        chosen.text = PartAttrCsv::DecodeCsvFile(bytes);
    return chosen;
}

void PartAttrCsvCommands::ImportPartAttrCsv()
{
    const std::optional<ChosenCsv> chosen =
        ChooseAndReadCsv(QStringLiteral("パーツ属性一括CSV入力"), PartsDataFolders::Tool::AttributeCsvInput);
    if (!chosen)
        return;
    if (!chosen->text) {
        AfxMessageBox(cannotOpenCsv(chosen->path), MB_ICONEXCLAMATION);
        return;
    }
    const QString& text = *chosen->text;
    IPartsDataHost& host = PartsDataHost::Get();
    PartAttrCsv::ImportResult imported;
    {
        // The total is estimated from the line feeds. The header line and line breaks inside
        // quoted fields count as well, so a header and ten plain rows, each ended by a line feed,
        // give 11.
        PartsRun run(int(text.count(u'\n')), QStringLiteral("ＣＳＶ入力を中止します。よろしいですか？"),
                     QStringLiteral("ＣＳＶ入力の中止"));
        if (!run.Created()) {
            AfxMessageBox(QStringLiteral("メモリ不足です"), MB_OK);
            return;
        }
        imported = PartAttrCsv::ImportPartAttributes(text, host.LayerTrees(), host.StandardSymbolFolder(),
                                                     [&run](const QString& name) { return run.Step(name); });
    }
    // Needed after a stopped run as well, since part files may have been changed before the stop.
    host.RefreshThumbnailPalettes();
    QWidget* owner = PaletteServices::Get().GetMainWindow();
    // Notes are shown whether or not the run was stopped. With 120 rows read and 3 notes the
    // caption speaks of 3 out of 120. A stopped run without notes ends silently.
    if (!imported.notes.isEmpty()) {
        skResultDialog result(owner);
        result.m_strCaption = QStringLiteral("パーツ属性一括CSV入力: %1 行中 %2 行を読み飛ばしたか、一部だけ書き込みました")
                                  .arg(imported.rows)
                                  .arg(imported.notes.size());
        result.m_strResult = imported.notes.join(QStringLiteral("\r\n"));
        result.DoModal();
    } else if (!imported.stopped) {
        ShowMessageBox(owner, QStringLiteral("パーツ属性一括CSV入力が完了しました"), QStringLiteral("完了"),
                       MB_OK | MB_ICONINFORMATION);
    }
}

void PartAttrCsvCommands::Add()
{
    DocumentCommands::AddGroup("partattrcsv", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        // The handlers capture nothing, so they keep no reference to the document they are mapped
        // in.
        document->MapCommand(DocCmd::PartAttributesCsvWrite, [] { ExportPartAttrCsv(); });
        document->MapCommand(DocCmd::PartAttributesCsvRead, [] { ImportPartAttrCsv(); });
    });
}
