#include "core/skPrimitiveListIdIndex.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr std::size_t kSmallestTable = 16;

// The table length that holds count IDs at most three quarters full.
std::size_t TableFor(std::size_t count)
{
    return std::bit_ceil(std::max(kSmallestTable, count + count / 3 + 1));
}

} // namespace

std::uint32_t IdIndex::Hash(std::uint64_t id)
{
    // IDs are handed out in sequence: the multiplication spreads them, and its
    // high bits, which pick the slot, depend on every bit of the ID.
    return std::uint32_t((id * 0x9E3779B97F4A7C15ull) >> 32);
}

std::size_t IdIndex::Probe(std::uint32_t hash) const
{
    const std::size_t mask = m_members.size() - 1;
    std::size_t at = std::size_t(hash) >> (32 - std::countr_zero(m_members.size()));
    while (m_members[at] && m_hashes[at] != hash)
        at = (at + 1) & mask;
    return at;
}

void IdIndex::Grow()
{
    const std::size_t length = m_members.empty() ? kSmallestTable : m_members.size() * 2;
    const std::vector<skPrimitive*> members = std::exchange(m_members, std::vector<skPrimitive*>(length));
    const std::vector<std::uint32_t> hashes = std::exchange(m_hashes, std::vector<std::uint32_t>(length));
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i]) {
            const std::size_t at = Probe(hashes[i]);
            m_members[at] = members[i];
            m_hashes[at] = hashes[i];
        }
}

void IdIndex::Add(std::uint64_t id, skPrimitive* object)
{
    if ((m_used + 1) * 4 > m_members.size() * 3)
        Grow();
    const std::uint32_t hash = Hash(id);
    const std::size_t at = Probe(hash);
    if (m_members[at]) {
        m_more[hash].push_back(object);
        return;
    }
    m_members[at] = object;
    m_hashes[at] = hash;
    ++m_used;
}

void IdIndex::Reset(std::size_t count)
{
    const std::size_t length = TableFor(count);
    std::vector<skPrimitive*>(length).swap(m_members);
    std::vector<std::uint32_t>(length).swap(m_hashes);
    m_used = 0;
    m_more.clear();
}
