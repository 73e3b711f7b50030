/*
 * Maps the loader's class words to the functions that make their objects. Each word is turned into
 * its place in LoaderOrder, which indexes the factory table and marks the variants of that word.
 * Registrations fill both tables, usually during static initialisation; loading then asks
 * PresentWords which words an entry holds and FindFor which factory suits it.
 */
#include "core/persist/ClassWords.h"

#include "core/persist/CCompoundStorage.h"
#include "platform/storage/ElementName.h"
#include "platform/storage/Storage.h"

#include <algorithm>
#include <vector>

namespace ClassWords {

namespace {

std::array<Factory, LoaderOrder.size()>& factories()
{
    // Created on first use, because registrations run from static initialisers of other source
    // files, whose order is not fixed.
    static std::array<Factory, LoaderOrder.size()> table{};
    return table;
}

// Position of the word in the loader's order, or -1.
int slotOf(QStringView word)
{
    // An exact comparison, case included; PresentWords compares names through sameElementName
    // instead.
    const auto found = std::find(LoaderOrder.begin(), LoaderOrder.end(), word);
    return found == LoaderOrder.end() ? -1 : int(found - LoaderOrder.begin());
}

struct Variant
{
    int slot;
    Probe probe;
    Factory factory;
};

std::vector<Variant>& variants()
{
    static std::vector<Variant> list;
    return list;
}

} // namespace

Factory Register(QStringView word, Factory factory)
{
    const int slot = slotOf(word);
    if (slot < 0)
        return nullptr;
    // A null factory clears the word, which is how ScopedRegistration restores a word that had
    // none.
    return std::exchange(factories()[slot], factory);
}

Factory Find(QStringView word)
{
    const int slot = slotOf(word);
    return slot < 0 ? nullptr : factories()[slot];
}

void RegisterVariant(QStringView word, Probe probe, Factory factory)
{
    const int slot = slotOf(word);
    // Incomplete or unknown registrations are ignored without notice; accepted ones stay for the
    // whole run.
    if (slot >= 0 && probe && factory)
        variants().push_back({slot, probe, factory});
}

std::bitset<LoaderOrder.size()> PresentWords(const CCompoundStorage& entry)
{
    std::bitset<LoaderOrder.size()> present;
    if (!entry.m_current)
        return present;
    entry.m_current->ForEachElement([&present](QStringView name, bool isStorage, std::uint64_t) {
        if (!isStorage)
            return;
        for (std::size_t slot = 0; slot < present.size(); ++slot) {
            // Bit n stands for LoaderOrder[n], whether or not a class is registered for it.
            if (platform::storage::sameElementName(name, LoaderOrder[slot]))
                present.set(slot);
        }
    });
    return present;
}

Factory FindFor(QStringView word, CCompoundStorage& entry)
{
    const int slot = slotOf(word);
    if (slot < 0)
        return nullptr;
    // The first accepting variant wins, in order of registration. Probes share the caller's
    // cursor, so each must leave it in the storage where it found it.
    for (const Variant& variant : variants())
        if (variant.slot == slot && variant.probe(entry))
            return variant.factory;
    return factories()[slot];
}

ScopedRegistration::ScopedRegistration(QStringView word, Factory factory)
    : m_word(word.toString()), m_previous(Register(word, factory))
{
}

// Overlapping registrations of one word must end in reverse order, or an outdated factory is put
// back.
ScopedRegistration::~ScopedRegistration() { Register(m_word, m_previous); }

} // namespace ClassWords
