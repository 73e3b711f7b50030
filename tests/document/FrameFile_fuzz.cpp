// The drawing-frame template reader on arbitrary bytes: every input ends in a read frame or a
// refusal, never a crash, a hang or an allocation beyond the input.
#include "document/skPaper.h"
#include "platform/ui/MessageBox.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool quiet = [] {
        platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest&) { return int(platform::ui::IDOK); });
        return true;
    }();
    (void)quiet;
    skPaper paper;
    paper.LoadFrameBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
