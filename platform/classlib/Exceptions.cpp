/*
 * Builds the exceptions thrown by archives, files and containers. Each constructor turns its cause
 * into a fixed English text, adds the file name if there is one, and hands the finished message to
 * CException, which owns it. Cause and file name are also kept apart, so a handler can tell
 * failures from one another without parsing what().
 */
#include "platform/classlib/Exceptions.h"

namespace {

const char* archiveCauseText(CArchiveException::Cause cause)
{
    switch (cause) {
    case CArchiveException::none: return "no error";
    case CArchiveException::genericException: return "archive error";
    case CArchiveException::readOnly: return "write to an archive opened for loading";
    case CArchiveException::endOfFile: return "unexpected end of archive";
    case CArchiveException::writeOnly: return "read from an archive opened for storing";
    case CArchiveException::badIndex: return "bad object or class index in archive";
    case CArchiveException::badClass: return "bad class in archive";
    case CArchiveException::badSchema: return "unsupported schema in archive";
    }
    // Reached by a number outside the enum, which is possible because CArchive::Fail casts a plain
    // int to Cause.
    return "archive error";
}

const char* fileCauseText(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::genericException: return "file error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::accessDenied: return "access denied";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "input/output error";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "unexpected end of file";
    }
    return "file error";
}

QByteArray withFileName(const char* text, const QString& fileName)
{
    QByteArray message(text);
    // An archive already detached from its file passes an empty name; the message then ends
    // without a dangling colon. With a name it reads like "disk full: plan.dat".
    if (!fileName.isEmpty())
        message += ": " + fileName.toUtf8();
    return message;
}

} // namespace

CException::CException(QByteArray message)
    : m_message(std::move(message))
{
}

const char* CException::what() const noexcept
{
    // The pointer refers to the exception's own bytes, so it must not be used after the exception
    // is gone.
    return m_message.constData();
}

CArchiveException::CArchiveException(Cause cause, const QString& fileName)
    : CException(withFileName(archiveCauseText(cause), fileName))
    , m_cause(cause)
    , m_strFileName(fileName)
{
}

CFileException::CFileException(Cause cause, const QString& fileName)
    : CException(withFileName(fileCauseText(cause), fileName))
    , m_cause(cause)
    , m_strFileName(fileName)
{
}

CInvalidArgException::CInvalidArgException()
    : CException("invalid argument")
{
}
