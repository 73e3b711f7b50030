// The layout files of a table over several files, in the order they are totalled, and whether
// the table's left column names each row's file or its office.
#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

class QListWidget;

class skMultiFileSelectDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 152;
    static constexpr unsigned IDC_TOP = 1014;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_DELETE = 1107;
    static constexpr unsigned IDC_FILES = 1123;
    static constexpr unsigned IDC_ADD = 1124;
    static constexpr unsigned IDC_UP = 1125;
    static constexpr unsigned IDC_DOWN = 1126;
    static constexpr unsigned IDC_OFFICE_NAME = 1127;
    static constexpr unsigned IDC_FILE_NAME = 1128;

    // `documentFilter` and `dataFolder`: the file dialog's filter and first folder.
    skMultiFileSelectDialog(QString documentFilter, QString dataFolder, QWidget* parent = nullptr);

    void SetFileList(const QStringList& files) { m_files = files; }
    void AddFile(const QString& path) { m_files.append(path); }
    const QStringList& FileList() const { return m_files; }

    // 0: the file name in the left column, 1: the office name.
    int m_officeName = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QListWidget* Files() const;
    int Selected() const;
    void Select(int row);
    void OnAdd();
    void OnDelete();
    // Takes the selected entry out and puts it at `target`.
    void MoveTo(int target);
    void UpdateButtons();

    QString m_documentFilter;
    QString m_dataFolder;
    QStringList m_files;
};
