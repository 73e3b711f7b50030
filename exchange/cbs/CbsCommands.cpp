/*
 * Adds the menu commands that read a CBS file into a new layout and write the layout out as one.
 * Reading loads the bytes first, then empties the document, fills its primitive list and refreshes
 * the views. Writing makes the whole text in memory under a progress dialog, settles the encoding
 * with the user and only then touches the target file. Both directions share the file dialog and
 * its remembered folder.
 */
#include "exchange/cbs/CbsCommands.h"

#include "app/mainframe/ShellDialogs.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "exchange/cbs/CbsWriter.h"
#include "exchange/cbs/skCbsFile.h"
#include "palettes/PaletteServices.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/DocumentCommands.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/BoundedRead.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "uikit/CTSFileDialog.h"
#include "uikit/WindowHelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using namespace platform::ui;

const QString kFilter = QStringLiteral("CBSﾌｧｲﾙ(*.cbs)|*.cbs||");
constexpr int kStartLayer = 5;

QString cannotOpen(const QString& path)
{
    return QStringLiteral("ファイル %1 を開くことができません").arg(QDir::toNativeSeparators(path));
}

// Asks for the file; empty after cancel. The chosen folder is remembered.
QString askPath(bool open, const QString& title)
{
    CTSFileDialog dialog(open, QStringLiteral("cbs"), QStringLiteral("無題.cbs"), kFilter);
    dialog.m_request.title = title;
    dialog.m_request.overwritePrompt = true;
    dialog.m_request.mustExist = open;
    if (!CbsCommands::RememberedFolder().isEmpty())
        dialog.m_request.startFolder = CbsCommands::RememberedFolder();
    // Cancel leaves before the folder is stored, so a cancelled dialog does not change where the
    // next one starts.
    if (!dialog.DoModal())
        return {};
    CbsCommands::RememberedFolder() = dialog.GetFolderPath();
    return dialog.GetPathName();
}

// The view fitted to what was read, the select mode on the start layer, the bars refreshed.
void showReadLayout(const DocCommandContext& context)
{
    CCorbelDoc& document = context.document;
    ZoomCommands::ZoomAll(context);
    document.SetCurrentLayer(kStartLayer, true);
    document.RecalcGroupRects();
    IDocumentViews& views = DocumentHost::Views();
    views.RedrawViews();
    views.SetSelectMode();
    views.RefreshBars(true);
    views.UpdateStatusBar();
}

// The progress of a CBS file being made, over the disabled main window; Cancel stops the making
// before anything is written.
class CbsProgressDialog
{
public:
    CbsProgressDialog() : m_owner(PaletteServices::Get().GetMainWindow())
    {
        m_dialog = std::make_unique<skProgressDialog>(m_owner);
        // When creation fails the pointer is cleared, which is what Created reports. The main
        // window has not been disabled at this point.
        if (!m_dialog->Create(m_owner)) {
            m_dialog.reset();
            return;
        }
        PlaceWindowNear(QCursor::pos(), m_dialog.get());
        m_dialog->SetRange(0, 100);
        m_dialog->SetPos(1);
        m_dialog->setWindowTitle(QStringLiteral("CBSファイル出力"));
        m_dialog->SetStatus(QStringLiteral("CBSファイル生成中..."));
        m_dialog->show();
        PaletteServices::Get().EnableMainWindow(false);
        // The dialog is a child of the main window, and disabling a Qt widget disables its
        // children too. It therefore has to be enabled again afterwards, or Cancel could not be
        // pressed.
        m_dialog->setEnabled(true);
        QCoreApplication::processEvents();
    }
    // This body runs before m_dialog is destroyed, so the main window can take the focus again
    // when the dialog goes. Being in the destructor, it covers every way out of the writing block.
    ~CbsProgressDialog() { PaletteServices::Get().EnableMainWindow(true); }
    CbsProgressDialog(const CbsProgressDialog&) = delete;
    CbsProgressDialog& operator=(const CbsProgressDialog&) = delete;

    bool Created() const { return m_dialog != nullptr; }

    // False once the user has pressed Cancel.
    bool Tell(int percent)
    {
        // The text is made on this same thread, so the dialog repaints and notices a click on
        // Cancel only while processEvents runs here.
        m_dialog->SetPos(percent);
        QCoreApplication::processEvents();
        return !m_dialog->IsCancelled();
    }

private:
    QWidget* m_owner;
    std::unique_ptr<skProgressDialog> m_dialog;
};

} // namespace

// Handed out by reference so that askPath can both read and replace it. Reading and writing share
// the one folder, which lasts until the program ends.
QString& CbsCommands::RememberedFolder()
{
    static QString folder;
    return folder;
}

void CbsCommands::ReadCbsFile(const DocCommandContext& context)
{
    CCorbelDoc& document = context.document;
    // False means the user's unsaved layout is not to be given up, so the command ends before a
    // file is asked for.
    if (!document.SaveModified())
        return;
    const QString path = askPath(true, QStringLiteral("CBSファイルを読み込む"));
    if (path.isEmpty())
        return;
    // The file is read before the open layout is given up: one that cannot be read leaves it.
    QByteArray bytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)
        || platform::text::readBounded(file, skCbsFile::kMaxFileSize, bytes) != platform::text::BoundedRead::Ok) {
        AfxMessageBox(cannotOpen(path), MB_ICONEXCLAMATION);
        return;
    }
    {
        WaitCursor wait;
        // The flag is off only while OnNewDocument runs, so that no start wizard comes up in the
        // middle of reading, and then gets its former value back.
        const bool wizard = std::exchange(document.m_bRunStartWizard, false);
        document.OnNewDocument();
        document.m_bRunStartWizard = wizard;
        skCbsFile reader(&document);
        reader.ReadBytes(*document.GetPrimitiveList(), bytes);
    }
    showReadLayout(context);
}

void CbsCommands::WriteCbsFile(CCorbelDoc& document)
{
    const QString path = askPath(false, QStringLiteral("CBSファイルに出力する"));
    if (path.isEmpty())
        return;
    CbsText text;
    {
        // The inner block ends the progress dialog and enables the main window before the encoding
        // question and any later message appear.
        CbsProgressDialog progress;
        if (!progress.Created()) {
            AfxMessageBox(QStringLiteral("メモリ不足のためCBSファイル出力を行えません。\n"
                                         "他の不要なアプリケーションを全て終了させてから、\n"
                                         "再度検索を実行してみてください。"));
            return;
        }
        WaitCursor wait;
        text = MakeCbsText(document, [&progress](int percent) { return progress.Tell(percent); });
        if (text.stopped)
            return;
    }
    bool utf8 = false;
    if (!text.firstUnwritable.isEmpty()) {
        const QString question =
            QStringLiteral("次の図形にはShift_JISで書けない文字または改行があります。\n%1\n\n"
                           "UTF-8でCBSファイルを出力しますか？\n"
                           "［いいえ］を選ぶと、書けない文字は「?」に、改行は空白に置き換えて出力します。")
                .arg(text.firstUnwritable);
        // Yes writes UTF-8 and keeps all characters, No stays with Shift_JIS and replaces what it
        // cannot hold, and Cancel ends with no file written.
        const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        utf8 = answer == IDYES;
    }
    const EncodedCbsText encoded = EncodeCbsText(text.text, utf8);
    QString error;
    if (!platform::paths::WriteFileReplacing(path, encoded.bytes, &error)) {
        AfxMessageBox(cannotOpen(path) + (error.isEmpty() ? QString() : u'\n' + error), MB_ICONEXCLAMATION);
        return;
    }
    // The closing message appears only if characters were replaced, and gives their number; an
    // export without replacements ends silently.
    if (encoded.changed > 0)
        AfxMessageBox(QStringLiteral("CBSファイル %1 を出力しました。\n%2 文字を「?」または空白に置き換えました。")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(encoded.changed),
                      MB_ICONINFORMATION);
}

void CbsCommands::Add()
{
    DocumentCommands::AddGroup("cbs", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        // The context is captured by value because the reference passed in may not outlive this
        // callback. The document is held by address in both handlers, so they must not run after
        // it is gone.
        document->MapCommand(DocCmd::CbsRead, [context] { ReadCbsFile(context); });
        document->MapCommand(DocCmd::CbsWrite, [document] { WriteCbsFile(*document); });
    });
}
