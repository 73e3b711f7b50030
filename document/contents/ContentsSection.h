// The storage contents and extended information in the layout's "CorbelDoc" storage: the two
// lists of field definitions (streams "ExpandContentsField" and "StorageContentsField" with
// their storages of definitions) and the sets (storage "SimpleDataList").
#pragma once

class CCompoundStorage;
class CContentsSetManager;

namespace ContentsSection {

// Writes the application's definitions and the manager's sets into the current storage.
void Write(CCompoundStorage& storage, CContentsSetManager& sets);
// Reads whatever of the section the current storage holds: the definitions of a kind replace the
// application's only when their stream is there; the sets replace the manager's. Sets of an older
// layout, kept as one storage "ContentsSet" directly in the document storage, are read too.
// False when something stored could not be read whole (what could be read is kept).
bool Read(CCompoundStorage& storage, CContentsSetManager& sets);
// Whether there is anything to write.
bool HasContents(const CContentsSetManager& sets);

} // namespace ContentsSection
