#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The exceptions of the class library layer. Everything a loader or a file
// operation throws derives from CException, so a document can catch all of
// them in one place and still tell the causes apart.
class CException : public std::exception
{
public:
    const char* what() const noexcept override;

protected:
    explicit CException(QByteArray message);

private:
    QByteArray m_message;
};

// Thrown by CArchive for malformed or truncated data and for misuse of the
// archive's direction.
class CArchiveException : public CException
{
public:
    enum Cause {
        none,
        genericException, // any other failure (for example nesting too deep)
        readOnly,         // a write to a loading archive
        endOfFile,        // the data ends before the item does
        writeOnly,        // a read from a storing archive
        badIndex,         // an object or class reference that names nothing valid
        badClass,         // an unknown, unsuitable or unreadable class
        badSchema,        // a schema a non-versionable class does not accept
    };

    explicit CArchiveException(Cause cause = none, const QString& fileName = {});

    Cause m_cause;
    QString m_strFileName;
};

// Thrown by CFile and CMemFile when the file itself fails.
class CFileException : public CException
{
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        accessDenied,
        badSeek,
        hardIO,
        diskFull,
        endOfFile,
    };

    explicit CFileException(Cause cause = none, const QString& fileName = {});

    Cause m_cause;
    QString m_strFileName;
};

// Thrown for an index or position outside a container.
class CInvalidArgException : public CException
{
public:
    CInvalidArgException();
};
