/*
 * Runs one table builder over a list of layout files and joins the results into one table. The
 * files are opened one after another into the same document, so whatever was open must be saved
 * before and brought back after. SaveFirst does the former and RunScope's destructor the latter,
 * which lets the loop return early at any point. The host's callbacks are tested before use, and
 * one that is not set is passed over.
 */
#include "reports/multifile/MultiFileRun.h"

#include "app/mainframe/ShellDialogs.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/multifile/skMultiFileSelectDialog.h"
#include "reports/table/skTable.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

enum : unsigned {
    IDS_PROCESSING = 36320,
    IDS_RUNNING = 38113,
    IDS_NO_MEMORY = 38202,
    IDS_SAVE_AS_FIRST = 39137,
    IDS_SAVE_FIRST = 39138,
    IDS_FILE_NAME = 39144,
    IDS_OFFICE_NAME = 39145,
    IDS_STOP = 39148,
    IDS_STOP_CAPTION = 39149,
};

using platform::ui::LoadString;

// The open layout saved, after the user agreed; false when it stays modified.
bool SaveFirst(CCorbelDoc& document)
{
    if (!document.IsModified())
        return true;
    const bool bound = !document.GetPathName().isEmpty();
    if (AfxMessageBox(bound ? IDS_SAVE_FIRST : IDS_SAVE_AS_FIRST, platform::ui::MB_YESNO | platform::ui::MB_ICONEXCLAMATION)
        != platform::ui::IDYES)
        return false;
    bound ? document.OnFileSave() : document.OnFileSaveAs();
    // The modified flag is asked again because saving may not have happened, for example when the
    // user leaves the save dialog.
    return !document.IsModified();
}

// The former layout back, and the main window usable again, however the run ends.
class RunScope
{
public:
    // The path is taken here, before the first file of the run replaces it. The host is held by
    // reference and must outlive the scope.
    RunScope(CCorbelDoc& document, const MultiFileHost& host)
        : m_document(document), m_host(host), m_former(document.GetPathName()),
          m_window(host.mainWindow ? host.mainWindow() : nullptr)
    {
        if (m_window)
            m_window->setEnabled(false);
        m_document.m_bQuietOpen = true;
    }
    ~RunScope()
    {
        // Quiet opening ends before the former layout is opened, so that this open behaves as
        // usual.
        m_document.m_bQuietOpen = false;
        if (m_window)
            m_window->setEnabled(true);
        if (!m_former.isEmpty() && m_host.open) {
            m_host.open(m_former);
        } else if (m_host.newDocument) {
            // The start wizard is held back just for this one new document and is on again
            // afterwards.
            m_document.m_bRunStartWizard = false;
            m_host.newDocument();
            m_document.m_bRunStartWizard = true;
        }
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    CCorbelDoc& m_document;
    const MultiFileHost& m_host;
    QString m_former;
    QWidget* m_window;
};

// The label of the document's rows: its office name, or its title without the extension.
QString RowLabel(const CCorbelDoc& document, bool officeName)
{
    if (officeName)
        return document.GetFilePropertyText(0);
    const QString title = document.GetTitle();
    const int dot = title.lastIndexOf(u'.');
    // Just the last extension goes: "plan.v2.q3d" becomes "plan.v2".
    return dot < 0 ? title : title.left(dot);
}

} // namespace

std::unique_ptr<skTable> RunMultiFileTable(CCorbelDoc& document, const MultiFileHost& host, MultiFileChoice choice,
                                           const MultiFileTableBuilder& build, unsigned nothingMessage)
{
    if (!SaveFirst(document))
        return nullptr;
    QWidget* owner = host.mainWindow ? host.mainWindow() : nullptr;
    skMultiFileSelectDialog files(host.documentFilter ? host.documentFilter() : QString(),
                                  host.dataFolder ? host.dataFolder() : QString(), owner);
    files.m_officeName = choice.officeName;
    files.SetFileList(choice.files);
    // With no stored list the dialog starts with the layout that is open now.
    if (choice.files.isEmpty())
        files.AddFile(document.GetPathName());
    if (files.DoModal() != platform::ui::IDOK)
        return nullptr;
    // The members of `choice` are references, so these lines change the caller's settings, and
    // they must precede `store`. Leaving the dialog without OK changes none of them.
    choice.officeName = files.m_officeName;
    choice.files = files.FileList();
    if (choice.store)
        choice.store();

    // Declared outside the block so that the joined table outlives the scope that reopens the
    // former layout.
    std::unique_ptr<skTable> result;
    {
        // Declared before the progress dialog and so destroyed after it: the dialog is gone by the
        // time the main window is enabled and the former layout opened.
        RunScope scope(document, host);
        skProgressDialog progress(owner);
        if (!progress.Create(owner)) {
            AfxMessageBox(IDS_NO_MEMORY, platform::ui::MB_OK);
            return nullptr;
        }
        progress.show();
        const int count = int(choice.files.size());
        progress.SetRange(0, count);
        progress.SetPos(0);
        const QString label = LoadString(choice.officeName ? IDS_OFFICE_NAME : IDS_FILE_NAME);
        for (int i = 0; i < count; ++i) {
            const QString& path = choice.files[i];
            // A file that does not open, or gives no table, adds no rows but still counts as
            // progress.
            if (host.open && host.open(path)) {
                if (std::unique_ptr<skTable> table = build(document)) {
                    // The label column goes in before joining, so the first table and the appended
                    // ones have the same columns. The first table also supplies the frame that
                    // later rows are added to.
                    table->InsertLabelColumn(RowLabel(document, choice.officeName != 0), label);
                    if (!result)
                        result = std::move(table);
                    else
                        result->AppendRows(*table);
                }
            }
            progress.SetPos(i + 1);
            progress.SetStatus(LoadString(IDS_PROCESSING).replace(QStringLiteral("%s"), path));
            progress.setWindowTitle(LoadString(IDS_RUNNING) + QStringLiteral("[%1/%2]").arg(i + 1).arg(count));
            // The loop blocks the event loop, so without this call the dialog would neither
            // repaint nor receive a click on Cancel. The disabled main window keeps other commands
            // from reaching the document meanwhile.
            QCoreApplication::processEvents();
            if (progress.IsCancelled()) {
                // Cancel takes effect between files, not within one, and the second button is the
                // default so that a stray Enter does not end the run.
                if (platform::ui::ShowMessageBox(&progress, IDS_STOP, IDS_STOP_CAPTION,
                                                 platform::ui::MB_OKCANCEL | platform::ui::MB_DEFBUTTON2
                                                     | platform::ui::MB_ICONQUESTION)
                    == platform::ui::IDOK) {
                    result.reset();
                    // Rows joined so far are dropped; leaving the block restores the former
                    // layout.
                    return nullptr;
                }
                // Without the reset the next file would bring up the same question again.
                progress.ResetCancel();
            }
        }
    }
    // Asked after the block, so the former layout is back before the message appears.
    if (!result && nothingMessage)
        AfxMessageBox(nothingMessage, platform::ui::MB_OK);
    return result;
}
