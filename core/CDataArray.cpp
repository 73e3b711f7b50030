/*
 * Turns a text file into a list of untyped elements: the bytes are decoded, cut at line ends and
 * handed line by line to the virtual AddLine. The elements are owned raw pointers, so a class
 * whose AddLine allocates another type must also supply the DeleteElement that RemoveAll calls.
 * The loaded flag is set after the last line and cleared by RemoveAll.
 */
#include "core/CDataArray.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/text/Encoding.h"

#include <QFile>

CDataArray::~CDataArray()
{
    // A subclass has emptied itself already; what is left are plain lines.
    CDataArray::RemoveAll();
}

void CDataArray::RemoveAll()
{
    for (void* element : m_elements)
        DeleteElement(element);
    m_elements.clear();
    m_loaded = 0;
}

void CDataArray::DeleteElement(void* element)
{
    delete static_cast<QString*>(element);
}

void CDataArray::AddLine(const QString& line)
{
    AddElement(new QString(line));
}

void* CDataArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_elements[size_t(index)] : nullptr;
}

bool LoadTextListBytes(CDataArray& table, QByteArrayView bytes)
{
    const QString text = platform::text::decodeText(bytes, platform::text::detectEncoding(bytes));
    table.RemoveAll();
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        table.AddLine(text.mid(start, end - start));
        // CR LF counts as one line end, and a line end that closes the text adds no empty line
        // after it.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    table.m_loaded = 1;
    return true;
}

bool LoadTextListFile(CDataArray& table)
{
    if (table.GetFilePath().isEmpty())
        return false;
    // Data folders copied from elsewhere may spell the names in another case.
    QFile file(platform::paths::toFileSystemPath(table.GetFilePath()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTextListFileSize)
        return false;
    // One byte more than the limit is asked for, so a file that yields more than size() reported
    // is noticed before the table is touched.
    const QByteArray bytes = file.read(kMaxTextListFileSize + 1);
    if (bytes.size() > kMaxTextListFileSize)
        return false;
    return LoadTextListBytes(table, bytes);
}
