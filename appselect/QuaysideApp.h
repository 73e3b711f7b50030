#pragma once
// The library's state: the caption of its message boxes and the three sibling
// slots, filled from the machine's registry when the library is loaded.

#include <QString>

#include <array>

namespace platform::ui {
class ResourceSource;
}

namespace quayside {

enum SiblingType : int { Mosaix = 0, MosaixTrial = 1, Flyleaf = 2 };

struct SiblingSlot {
    int installed = 0;
    QString path;    // Mosaix: the exchange entry's Path; Flyleaf: its data folder
    QString program; // the executable to start
};

class CQuaysideApp
{
public:
    // Looks the siblings up (again).
    void InitInstance();

    const SiblingSlot &Slot(int type) const { return m_slots[type]; }
    static bool IsValidType(int type) { return type >= Mosaix && type <= Flyleaf; }

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }

    // A message box of the library (its caption, the active window as owner).
    int Message(const QString &text, unsigned type = 0) const;

private:
    QString m_caption;
    std::array<SiblingSlot, 3> m_slots;
};

CQuaysideApp &theApp();

// The library's own resources (dialog templates, picture, texts), which never
// replace the caller's current resource module.
const platform::ui::ResourceSource &QuaysideResources();
QString QuaysideString(unsigned id);

} // namespace quayside
