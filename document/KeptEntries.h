// Entries of the layout image that belong to classes this program does not
// build (storage-contents fields and sets): reading copies each such element of the
// "CorbelDoc" storage whole, with every storage and stream below it, and a
// save writes the copies back unchanged, so that opening and saving a layout
// never drops them. Texts inside follow the file version that wrote them, so
// the copies are only written back into an image of the same text form.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace platform::storage {
class Storage;
}

struct KeptElement
{
    QString name;
    bool isStorage = false;
    QByteArray bytes;                  // a stream's contents
    std::vector<KeptElement> children; // a storage's elements, in directory order
};

class KeptEntries
{
public:
    // The element names of the document storage that are kept this way.
    static const std::vector<QString>& KeptNames();

    // Copies the kept elements that the storage holds; fileVersion is the version read.
    // The names of those that could not be read whole (and are not kept).
    std::vector<QString> Read(const platform::storage::Storage& storage, int fileVersion);
    // Writes the copies into the storage when the version keeps their text form;
    // false (nothing written) when it does not and there was something to write.
    // A save of the layout data only leaves the storage contents out.
    bool Write(platform::storage::Storage& storage, int fileVersion, bool layoutOnly) const;
    // Drops the copy of one element (its class now writes it itself).
    void Forget(const QString& name);
    bool IsEmpty() const { return m_elements.empty(); }
    const std::vector<KeptElement>& Elements() const { return m_elements; }

private:
    std::vector<KeptElement> m_elements;
    int m_fileVersion = 0;
};
