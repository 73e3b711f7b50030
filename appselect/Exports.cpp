// The library's exports and its start-up when it is loaded.

#include "appselect/Quayside.h"

#include "appselect/QuaysideApp.h"
#include "appselect/QuaysideStrings.h"
#include "appselect/SelectDialogs.h"
#include "core/util/ShellLauncher.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QProcess>

#include <algorithm>

using namespace quayside;

namespace {

// The siblings are looked up once, as the library is loaded.
__attribute__((constructor)) void loadLibrary()
{
    // This runs while the library is being loaded, before a caller can reach an export. The
    // exports read the slots filled here and do not search again, so a sibling installed later is
    // not noticed by them.
    theApp().InitInstance();
}

QString fromCaller(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

bool fits(const QString &text, int size)
{
    // The strict comparison leaves room for the terminating zero: a buffer of 5 takes at most 4
    // characters. A size of zero or less takes nothing.
    return size > 0 && text.size() < size;
}

void copyOut(const QString &text, char16_t *buffer)
{
    // Writes size() + 1 characters without a check of its own, so fits() must have accepted the
    // buffer first.
    std::copy(text.utf16(), text.utf16() + text.size(), buffer);
    buffer[text.size()] = u'\0';
}

// Copies the sibling's data path (and the floor-plan name, when there is one) when everything
// fits: the type, else -1 with nothing copied.
int handOver(int type, char16_t *path, int pathSize, const QString *name = nullptr, char16_t *nameBuffer = nullptr,
             int nameSize = 0)
{
    const QString &dataPath = theApp().Slot(type).path;
    // Without a name, the name buffer is neither checked nor written.
    if (!path || !fits(dataPath, pathSize) || (name && (!nameBuffer || !fits(*name, nameSize))))
        return -1;
    copyOut(dataPath, path);
    if (name)
        copyOut(*name, nameBuffer);
    return type;
}

} // namespace

extern "C" {

int QYS_GetDataPath(int type, char16_t *buffer, int size)
{
    // The type must be checked before Slot(), which indexes the array without a bounds check.
    if (!CQuaysideApp::IsValidType(type) || !theApp().Slot(type).installed)
        return -1;
    return handOver(type, buffer, size);
}

int QYS_RunApplication(int type, const char16_t *arguments)
{
    if (!CQuaysideApp::IsValidType(type))
        return -1;
    const SiblingSlot &slot = theApp().Slot(type);
    if (slot.program.isEmpty()) {
        // The text number is the base plus the type, so type 2 shows text 12, or text 22 below
        // when the start fails.
        theApp().Message(QuaysideString(IDS_NOT_INSTALLED + type));
        return -1;
    }
    // The arguments text is split as a command line would be; no shell sees it.
    const QStringList argumentList = QProcess::splitCommand(fromCaller(arguments));
    if (!ShellLauncher::StartProgram(slot.program, argumentList)) {
        theApp().Message(QuaysideString(IDS_START_FAILED + type));
        return -1;
    }
    return type;
}

int QYS_SelectApplication(char16_t *path, int pathSize, char16_t *name, int nameSize, int edition)
{
    const int mosaix = edition == 0 ? Mosaix : MosaixTrial;
    const bool haveMosaix = theApp().Slot(mosaix).installed;
    const bool haveFlyleaf = theApp().Slot(Flyleaf).installed;
    // With only Mosaix present there is nothing to ask, and the caller's name buffer stays as it
    // was.
    if (haveMosaix && !haveFlyleaf)
        return handOver(mosaix, path, pathSize);
    if (haveMosaix) {
        // The caller's buffer size becomes the dialog's name limit, so a name too long for the
        // buffer is refused while the user can still change it. A path that does not fit is found
        // only afterwards, in handOver.
        skSelectDialog dialog(nameSize, QApplication::activeWindow());
        if (dialog.DoModal() != platform::ui::IDOK)
            return -2;
        if (dialog.m_choice == 0)
            return handOver(mosaix, path, pathSize);
        return handOver(Flyleaf, path, pathSize, &dialog.m_name, name, nameSize);
    }
    // Reached only when the requested Mosaix edition is not installed, so the name is the one
    // thing left to ask.
    if (haveFlyleaf) {
        skMadoriNameDialog dialog(nameSize, QApplication::activeWindow());
        if (dialog.DoModal() != platform::ui::IDOK)
            return -2;
        return handOver(Flyleaf, path, pathSize, &dialog.m_name, name, nameSize);
    }
    theApp().Message(QuaysideString(IDS_NONE_INSTALLED));
    return -1;
}

void QYS_SetApplicationName(const char16_t *caption)
{
    theApp().SetCaption(fromCaller(caption));
}

} // extern "C"
