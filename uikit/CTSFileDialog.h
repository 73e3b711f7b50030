// The program's file dialogs: CTSFileDialog, the plain open or save dialog that every caller
// fills in, and CTSFileSaveDialog, the layout save dialog that can offer "レイアウトデータのみを
// 保存". Filters are written as the stored resources write them ("label|*.ext|...||"). Every
// dialog passes one handler, which shows a QFileDialog unless a test installed its own.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;

class QWidget;

struct FileDialogRequest
{
    bool save = false;
    QString title;
    QString fileName;        // proposed name (may carry a folder)
    QString startFolder;     // used when not empty
    QString defaultExtension; // without the dot
    QString filter;
    bool overwritePrompt = false;
    bool mustExist = false;
    // The layout save dialog's check box: shown, and its starting state.
    bool layoutOnlyBox = false;
    bool layoutOnly = false;
    QWidget* parent = nullptr;
    // Adds a dialog's own parts (a preview) to the on-screen dialog before it shows.
    std::function<void(QFileDialog& dialog)> customise;
};

struct FileDialogAnswer
{
    bool ok = false;
    QString path;
    bool layoutOnly = false;
};

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

namespace FileDialogs {

// Installs a handler (an empty one restores the on-screen dialog); answers the previous one.
FileDialogHandler SetHandler(FileDialogHandler handler);
FileDialogAnswer Run(const FileDialogRequest& request);
// "a|*.x;*.y|b|*.z||" as the name filters of a QFileDialog.
QStringList ToNameFilters(const QString& filter);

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
