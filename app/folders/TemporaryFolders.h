// The program's temporary folders, private to the user: a base folder only the user can enter
// (<system temp>/tessaro-<uid>), the work folder named by the temporary-file prefix inside it
// and the extraction folder inside that. Every running instance holds a lock file in the base
// folder; the last instance to end removes the work and extraction folders.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class TemporaryFolders
{
public:
    // Makes the folders (a base folder that someone else owns or can enter is not used: a
    // fresh private one is made instead) and registers this instance.
    TemporaryFolders(const QString& systemTemp, const QString& prefix);
    ~TemporaryFolders();
    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;

    QString Work() const { return m_work; }
    QString Extraction() const { return m_extraction; }
    // The running instances of this user's program, this one included.
    int CountInstances() const;
    // When this is the last instance: deletes the files directly in the extraction folder and
    // the work folder, then the folders (a folder with anything left stays).
    void DeleteTemporaryFolders();

private:
    QString m_base;
    QString m_work;
    QString m_extraction;
    std::unique_ptr<QLockFile> m_instance;
};
