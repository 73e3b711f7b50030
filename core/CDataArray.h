// Small tables read line by line from text files in the data folders: one
// element per line, in file order. A plain table keeps each line's text; a
// subclass turns a line into an element of its own (AddLine) and deletes it
// again (DeleteElement). The owner sets the file path before the first load
// and loads again while the loaded flag is clear.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

class CDataArray
{
public:
    CDataArray() = default;
    virtual ~CDataArray();
    CDataArray(const CDataArray&) = delete;
    CDataArray& operator=(const CDataArray&) = delete;

    // Deletes every element (through DeleteElement) and clears the loaded flag.
    virtual void RemoveAll();
    // Deletes one element; null is ignored.
    virtual void DeleteElement(void* element);
    // Appends the element that the line gives: here the line's text.
    virtual void AddLine(const QString& line);

    int GetSize() const { return int(m_elements.size()); }
    // The element at index; null outside the table.
    void* GetAt(int index) const;
    // The text of line index of a plain table; null outside the table.
    const QString* GetString(int index) const { return static_cast<const QString*>(GetAt(index)); }

    bool IsLoaded() const { return m_loaded != 0; }
    const QString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }

protected:
    // Takes ownership of an element made by AddLine.
    void AddElement(void* element) { m_elements.push_back(element); }

private:
    friend bool LoadTextListBytes(CDataArray& table, QByteArrayView bytes);

    std::vector<void*> m_elements;
    int m_loaded = 0;
    QString m_filePath;
};

// Larger table files are not read.
constexpr qint64 kMaxTextListFileSize = 16 * 1024 * 1024;

// Reads the table's file, whose name is found without regard to case (UTF-16
// with its mark, UTF-8 or the ANSI code page):
// the table is emptied, every line (empty ones too, without its line end) is
// passed to AddLine in file order, and the table is marked loaded. False, with
// the table unchanged, when the file does not open or is too large.
bool LoadTextListFile(CDataArray& table);
// The same from the file's bytes.
bool LoadTextListBytes(CDataArray& table, QByteArrayView bytes);
