// Hostile store files: whatever parses must write out and parse back the same.
#include "platform/registry/RegistryText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::registry;
    // Bytes that are not UTF-8 become replacement characters, so any input gives a text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const KeyTree tree = parseRegistryText(text);
    const KeyTree again = parseRegistryText(formatRegistryText(tree));
    // The sizes must agree first, as the loop below watches the end of one tree only.
    if (again.size() != tree.size())
        std::abort();
    for (auto a = tree.begin(), b = again.begin(); a != tree.end(); ++a, ++b) {
        if (a->first != b->first || a->second.path != b->second.path || a->second.values != b->second.values)
            std::abort();
    }
    return 0;
}
