// The document's file handling: the file of an opened document stays open for
// as long as the document is bound to it (written by this document only: a
// second opener gets it read-only), a read-only document says so in its title,
// and a save never writes the document file directly: the archive goes to a
// temporary "$CB" file in the target folder, which is flushed and renamed over
// the target only when every step succeeded. A failed save keeps the target
// and the bound file as they were.
#pragma once

#include "document/KeptFile.h"

#include <QString>

namespace platform::paths {
class ReplacingFile;
}

class CFile;

#include <cstdint>
#include <memory>

class CArchive;

class CSharedDoc
{
public:
    // Kinds of a save: no file held, the held file is the target, another file is held.
    enum SaveKind : std::int32_t { SaveUnbound = 0, SaveSameFile = 1, SaveOtherFile = 2 };
    // A layout file is an int32 version and an image of at most 2^31 bytes.
    static constexpr qint64 kMaxFileSize = qint64(1) << 32;

    CSharedDoc();
    virtual ~CSharedDoc();
    CSharedDoc(const CSharedDoc&) = delete;
    CSharedDoc& operator=(const CSharedDoc&) = delete;

    // The whole document to or from an archive.
    virtual void Serialize(CArchive& ar) = 0;
    virtual void DeleteContents() {}
    virtual void SetModifiedFlag(bool modified);
    bool IsModified() const { return m_bModified; }

    virtual void SetTitle(const QString& title);
    const QString& GetTitle() const { return m_strTitle; }
    const QString& GetPathName() const { return m_strPathName; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool HasKeptFile() const { return m_pFile != nullptr; }

    // Opens the file, keeps it and reads the document from it; with warn a
    // file that could only be opened for reading says so.
    bool OpenSharedFile(const QString& path, bool warn);
    // The safe save to the target.
    virtual bool SaveSharedFile(const QString& target);
    // Save to the bound file, or Save As where the document is read-only or unbound
    // (the caller then gives the name through DoSave).
    bool DoFileSave();
    // Saves under a name (Save As). layoutOnly: this one save stores the layout data only.
    bool DoSave(const QString& name, bool rebind, bool layoutOnly = false);

    // Releases the kept file and restores the title; then the contents are deleted.
    virtual bool OnNewDocument();
    virtual void OnCloseDocument();
    void CloseKeptFile();

    std::int32_t m_nSaveFormat = 4;

protected:
    // Replaces the target by the written temporary file; false leaves the target as it was.
    virtual bool MoveFileOver(platform::paths::ReplacingFile& file);
    // Whether a save may replace the target: false after asking when the file
    // was opened damaged and the user declines.
    virtual bool ConfirmReplace(const QString& target) { (void)target; return true; }
    // The document read from bytes; false (after the message) when they are no layout.
    bool ReadDocument(const QByteArray& bytes);
    // The document written to bytes; false (after the message) when the archive failed.
    bool WriteDocument(QByteArray& bytes);
    // The document written into an open file, as it is made; false (after the message) when the
    // archive or the file failed.
    bool WriteDocument(CFile& file);
    // The one save in progress stores the layout data only.
    bool IsSavingLayoutOnly() const { return m_bSaving && m_bSaveLayoutOnly; }

    std::unique_ptr<KeptFile> m_pFile;
    bool m_bReadOnly = false;
    QString m_strBaseTitle;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bSaving = false;
    bool m_bSaveLayoutOnly = false;
    bool m_bModified = false;

private:
    bool CanWriteTarget(const QString& path, bool& existed);
    void ReportOpenFailure(const QString& path);
};
