// Libraries that few runs need, opened on their first use instead of at every start: a table
// names the functions one user calls, each typed from the library's own header. The library is
// opened by its exact soname with local binding the first time its table is asked for, by
// whichever thread asks first, and stays open; every later call answers the same.
#pragma once

#include <dlfcn.h>

#include <string>

namespace platform::dynload {

// Fills a table's pointers from one opened library and keeps the first name it lacks.
class Resolver
{
public:
    explicit Resolver(void* library) : m_library(library) {}

    template <class Function>
    void operator()(Function*& slot, const char* name)
    {
        void* address = dlsym(m_library, name);
        if (!address && m_missing.empty())
            m_missing = name;
        slot = reinterpret_cast<Function*>(address);
    }

    // Empty when every function was found.
    const std::string& Missing() const { return m_missing; }

private:
    void* m_library;
    std::string m_missing;
};

template <class Table>
struct Loaded
{
    Table table{};
    bool ok = false;
    std::string error; // the loader's reason, or the function the library lacks
};

// Table names its library (static kLibrary, the soname) and fills itself (static
// Bind(Resolver&, Table&)); TESSARO_DYNLOAD_TABLE declares such a table.
template <class Table>
const Loaded<Table>& Load()
{
    static const Loaded<Table> loaded = [] {
        Loaded<Table> result;
        void* library = dlopen(Table::kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            result.error = reason ? reason : Table::kLibrary;
            return result;
        }
        Resolver resolver(library);
        Table::Bind(resolver, result.table);
        if (!resolver.Missing().empty()) {
            result.error = std::string(Table::kLibrary) + ": no function " + resolver.Missing();
            result.table = Table{};
            dlclose(library);
            return result;
        }
        result.ok = true;
        return result;
    }();
    return loaded;
}

// The table; null when the library cannot be opened or lacks one of the functions.
template <class Table>
const Table* Functions()
{
    const Loaded<Table>& loaded = Load<Table>();
    return loaded.ok ? &loaded.table : nullptr;
}

} // namespace platform::dynload

#define TESSARO_DYNLOAD_MEMBER(function) decltype(&::function) function = nullptr;
#define TESSARO_DYNLOAD_BIND(function) resolver(table.function, #function);

// struct Name, the table of the functions LIST names (LIST(X) is X(function) for each) in the
// library of that soname; its members carry the functions' own names.
#define TESSARO_DYNLOAD_TABLE(Name, soname, LIST)                                                      \
    struct Name                                                                                        \
    {                                                                                                  \
        static constexpr const char* kLibrary = soname;                                                \
        LIST(TESSARO_DYNLOAD_MEMBER)                                                                   \
        static void Bind(::platform::dynload::Resolver& resolver, Name& table) { LIST(TESSARO_DYNLOAD_BIND) } \
    };
