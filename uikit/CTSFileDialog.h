// The program's file dialogs: CTSFileDialog, the plain open or save dialog that every caller
// fills in, and CTSFileSaveDialog, the layout save dialog that can offer "レイアウトデータのみを
// 保存". Filters are written as the stored resources write them ("label|*.ext|...||"). Every
// dialog passes one handler, which shows a QFileDialog unless a test installed its own.
#pragma once

#include "platform/ui/DialogBuilder.h"

#include <QString>

#include <functional>

class QFileDialog;

class QWidget;

// A dialog's own panel under the file list, laid out from a dialog template of the resources:
// setUp fills its controls once they are built, confirm reads them back when the user confirms.
struct FileDialogPanel
{
    unsigned templateNumber = 0;
    std::function<void(const platform::ui::DialogLayout&)> setUp;
    std::function<void(const platform::ui::DialogLayout&)> confirm;
};

struct FileDialogRequest
{
    bool save = false;
    QString title;
    QString fileName;        // proposed name (may carry a folder)
    QString startFolder;     // used when not empty
    // The folder the command keeps for this dialog (null: none): the dialog starts there unless
    // startFolder is given, and a choice makes the chosen file's folder the kept one.
    QString* keptFolder = nullptr;
    QString defaultExtension; // without the dot
    QString filter;
    bool overwritePrompt = false;
    bool mustExist = false;
    // The layout save dialog's check box: shown, and its starting state.
    bool layoutOnlyBox = false;
    bool layoutOnly = false;
    // The filter row selected at the start (1 the first; 0 leaves the dialog's own choice).
    int filterIndex = 0;
    // Called when the user picks another file type, with the current file name and the type's
    // label; the answer becomes the file name.
    std::function<QString(const QString& name, const QString& typeLabel)> renameOnTypeChange;
    // The picture size choice (template 1607): shown, and the long side in pixels it starts at.
    bool sizeChoice = false;
    int outputSize = 0;
    // The window the dialog opens over; null: the active window.
    QWidget* parent = nullptr;
    // Adds a dialog's own parts (a preview) to the on-screen dialog before it shows.
    std::function<void(QFileDialog& dialog)> customise;
    FileDialogPanel panel;
};

struct FileDialogAnswer
{
    bool ok = false;
    QString path;
    bool layoutOnly = false;
    int filterIndex = 0;  // the filter row chosen (1 the first), 0 when unknown
    int outputSize = 0;   // the size choice's long side
};

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

namespace FileDialogs {

// Installs a handler (an empty one restores the on-screen dialog); answers the previous one.
FileDialogHandler SetHandler(FileDialogHandler handler);
FileDialogAnswer Run(const FileDialogRequest& request);
// "a|*.x;*.y|b|*.z||" as the name filters of a QFileDialog.
QStringList ToNameFilters(const QString& filter);
// Lays a panel's template out on host and sets its controls up; false when the request has no
// panel or the resources lack its template. Test handlers use it to work a panel's controls as
// the user would, then call the panel's confirm.
bool BuildPanel(const FileDialogPanel& panel, QWidget& host, platform::ui::DialogLayout& layout);
// The size choice's long sides, largest first, and their radio buttons in template 1607.
inline constexpr int kSizeTemplate = 1607;
inline constexpr int kSizeChoices[3] = {3000, 2000, 1000};
inline constexpr int kSizeButtons[3] = {1378, 1379, 1380};

} // namespace FileDialogs

class CTSFileDialog
{
public:
    CTSFileDialog(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                  QWidget* parent = nullptr);

    // True when the user chose a file.
    bool DoModal();
    QString GetPathName() const { return m_answer.path; }
    // The folder part of the chosen path.
    QString GetFolderPath() const;

    FileDialogRequest m_request;

protected:
    FileDialogAnswer m_answer;
};

class CTSFileSaveDialog : public CTSFileDialog
{
public:
    // offerLayoutOnly: the application's EnableContentsSearch; without it the box is not shown
    // and the save is always of the layout data only.
    CTSFileSaveDialog(const QString& fileName, const QString& defaultExtension, const QString& title,
                      const QString& filter, bool offerLayoutOnly);

    bool DoModal();
    // The box's state (0 or 1).
    int m_nLayoutOnly = 0;

    static constexpr int kLayoutOnlyTemplate = 1787;
    static constexpr int kLayoutOnlyBox = 1160;
};
