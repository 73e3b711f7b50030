#pragma once

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <vector>

// dynamic_cast for passes over many objects of a few classes, such as a save's over every object
// of a large layout. A cast across a wide hierarchy walks the whole of it, a good thousand
// instructions when it fails; yet what it gives is the same for every object of one class, seen
// from the same place in it: the target's place, or nothing. That is worked out once per class
// and thread, and then only looked up.
template <class T, class S> T* CachedCast(S* object)
{
    if (!object)
        return nullptr;
    static constexpr std::ptrdiff_t None = std::numeric_limits<std::ptrdiff_t>::min();
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t from; // where the object lies in the whole
        std::ptrdiff_t to;   // where the target lies from the object, or None
    };
    thread_local std::vector<Known> known;
    // Through const char, for const objects too: T is const wherever S is.
    const char* at = reinterpret_cast<const char*>(object);
    const std::type_info* type = &typeid(*object);
    const std::ptrdiff_t from = at - static_cast<const char*>(dynamic_cast<const void*>(object));
    for (const Known& k : known) {
        if (k.type == type && k.from == from)
            return k.to == None ? nullptr : reinterpret_cast<T*>(const_cast<char*>(at + k.to));
    }
    T* cast = dynamic_cast<T*>(object);
    known.push_back({type, from, cast ? reinterpret_cast<const char*>(cast) - at : None});
    return cast;
}
