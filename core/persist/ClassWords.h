// The class words of the storage loader: inside each stored object's storage
// "Data.%d" the loader looks for the first of these words that exists as a
// sub-storage, in this fixed order, and makes an object of the class
// registered for it. Each class registers its word where it is built; a word
// without a registered class is passed over like an unknown one.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <utility>

class CCompoundStorage;
class skData;

namespace ClassWords {

using Factory = skData* (*)();

// "Circle" is the word under which this program once stored circles; they are
// stored under the pick point's word now and still read under both.
inline constexpr std::array<QStringView, 24> LoaderOrder{
    u"Ceiling", u"Beam",    u"ControlPoint", u"PickPoint", u"Dimension", u"Image",  u"Door",   u"Room",
    u"Floor",   u"Group",   u"Layout",       u"Leader",    u"Part",      u"Pillar", u"Ellipse", u"Polygon",
    u"Polyline", u"String", u"StringW",      u"Circle",    u"Track",     u"Wire",   u"Wall",    u"Zone",
};

// Which of the loader's words name a sub-storage of the current storage, by their place in the
// list: the storage's few elements are looked at once, not looked up by every word.
std::bitset<LoaderOrder.size()> PresentWords(const CCompoundStorage& entry);

// Registers the factory of a word of the loader's list (replacing any earlier
// one) and returns the one it replaced; a word not in the list is refused
// (null returned, nothing registered).
Factory Register(QStringView word, Factory factory);
// The factory of a word, or null.
Factory Find(QStringView word);

// A class stored under another class's word, told apart by what its entry holds
// (a circle's "PickPoint" stream is longer than a pick point's). The probe runs in
// the entry's storage ("Data.%d"), before the word's own class is made.
using Probe = bool (*)(CCompoundStorage& entry);
void RegisterVariant(QStringView word, Probe probe, Factory factory);
// The factory for the entry in the current storage found under `word`: that of a
// variant whose probe accepts the entry, else the word's own (null without one).
Factory FindFor(QStringView word, CCompoundStorage& entry);

// A registration for as long as it lives (tests); the previous one comes back.
class ScopedRegistration
{
public:
    ScopedRegistration(QStringView word, Factory factory);
    ~ScopedRegistration();
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    QString m_word;
    Factory m_previous;
};

} // namespace ClassWords

// In a class's .cpp file: the class is made for its word when a list loads.
#define TESSARO_REGISTER_CLASS_WORD(word, class_name)                                             \
    [[maybe_unused]] static const ClassWords::Factory tessaroClassWord_##class_name =              \
        ClassWords::Register(u##word, []() -> skData* { return new class_name; });

// In a class's .cpp file: the class is made for the entries of another class's word that
// the probe accepts.
#define TESSARO_REGISTER_CLASS_VARIANT(word, class_name, probe)                                    \
    [[maybe_unused]] static const bool tessaroClassVariant_##class_name =                          \
        (ClassWords::RegisterVariant(u##word, probe, []() -> skData* { return new class_name; }), true);
