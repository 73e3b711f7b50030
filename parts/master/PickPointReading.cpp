/*
 * Keeps one mutex-guarded map from archive address to setting for the whole process: the
 * constructor notes and replaces an archive's entry, the destructor restores it, and IsOn reads
 * it.
 */
#include "parts/master/PickPointReading.h"

#include <map>
#include <mutex>

namespace {

struct Settings
{
    std::mutex mutex;
    std::map<const CArchive*, bool> byArchive;
};

Settings& settings()
{
    static Settings s;
    return s;
}

} // namespace

PickPointReading::PickPointReading(const CArchive& ar, bool on) : m_archive(&ar), m_hadSetting(false), m_previous(true)
{
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    const auto found = s.byArchive.find(m_archive);
    if (found != s.byArchive.end()) {
        m_hadSetting = true;
        m_previous = found->second;
    }
    s.byArchive[m_archive] = on;
}

PickPointReading::~PickPointReading()
{
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    // An entry that was not there is erased, so another archive later created at the same address
    // starts from the default.
    if (m_hadSetting)
        s.byArchive[m_archive] = m_previous;
    else
        s.byArchive.erase(m_archive);
}

bool PickPointReading::IsOn(const CArchive& ar)
{
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    const auto found = s.byArchive.find(&ar);
    return found == s.byArchive.end() || found->second;
}
