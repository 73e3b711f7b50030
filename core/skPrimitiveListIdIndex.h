// The members of a plan by object ID. Nearly every ID has one member, so each
// ID takes one slot of an open-addressed table: the member and 32 bits of the
// ID's hash, which decide where the slot goes when the table grows. The rare
// further members of an ID (an undo copy, an object filed again under the same
// ID) wait in a side table. IDs whose hashes agree share their members: the
// caller checks the ID of what it is handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class skPrimitive;

class IdIndex
{
public:
    // Files object under id, after the members filed there before.
    void Add(std::uint64_t id, skPrimitive* object);
    // Forgets every member and makes room for count of them.
    void Reset(std::size_t count);
    // Visits the members filed under id, in the order they were filed, with
    // those of any other ID of the same hash.
    template <typename Visit>
    void ForEach(std::uint64_t id, Visit visit) const
    {
        if (m_members.empty())
            return;
        const std::uint32_t hash = Hash(id);
        skPrimitive* first = m_members[Probe(hash)];
        if (!first)
            return;
        visit(first);
        if (const auto more = m_more.find(hash); more != m_more.end())
            for (skPrimitive* object : more->second)
                visit(object);
    }

private:
    static std::uint32_t Hash(std::uint64_t id);
    // The slot of hash, or the free slot where its probe ends.
    std::size_t Probe(std::uint32_t hash) const;
    // Doubles the table (or makes its first), filing the slots again.
    void Grow();

    // The slots, a power of two of them, at most three quarters used: the
    // member (null in a free slot) and its hash.
    std::vector<skPrimitive*> m_members;
    std::vector<std::uint32_t> m_hashes;
    std::size_t m_used = 0;
    std::unordered_map<std::uint32_t, std::vector<skPrimitive*>> m_more;
};
