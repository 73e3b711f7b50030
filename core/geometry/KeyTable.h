// Values by a pair of 64-bit integers (snapped or scaled plan points) in one
// open-addressed table, linear probing, at most half full: no allocation for
// each key, as a node-based map makes, where the outline files every corner
// of a plan of thousands of walls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class KeyTable
{
public:
    using Key = std::pair<long long, long long>;

    // Room for so many keys without growing.
    explicit KeyTable(std::size_t keys = 0)
    {
        std::size_t size = 16;
        while (size < 2 * keys)
            size *= 2;
        m_slots.resize(size);
    }

    // Room for so many keys without growing.
    void Reserve(std::size_t keys)
    {
        std::size_t size = m_slots.size();
        while (size < 2 * keys)
            size *= 2;
        if (size != m_slots.size())
            Rehash(size);
    }
    std::size_t Size() const { return m_count; }

    // The key's value, a new (value-initialised) one when the key is not there yet.
    Value& operator[](const Key& key) { return Add(key).first; }
    // The key's value and whether it came now.
    std::pair<Value&, bool> Add(const Key& key)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Rehash(2 * m_slots.size());
        Slot& slot = m_slots[Place(key)];
        const bool added = !slot.used;
        if (added) {
            slot.used = true;
            slot.key = key;
            ++m_count;
        }
        return {slot.value, added};
    }
    // The key's value, null when it is not there.
    const Value* Find(const Key& key) const
    {
        const Slot& slot = m_slots[Place(key)];
        return slot.used ? &slot.value : nullptr;
    }

private:
    struct Slot
    {
        Key key{};
        Value value{};
        bool used = false;
    };

    // The key's slot, or the free one where it would go.
    std::size_t Place(const Key& key) const
    {
        std::uint64_t h = std::uint64_t(key.first) * 0x9E3779B97F4A7C15ull + std::uint64_t(key.second);
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = std::size_t(h) & mask;
        while (m_slots[i].used && m_slots[i].key != key)
            i = (i + 1) & mask;
        return i;
    }

    void Rehash(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (Slot& slot : old)
            if (slot.used)
                m_slots[Place(slot.key)] = std::move(slot);
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
