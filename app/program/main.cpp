// tessaro: the office layout planner.

#include "app/program/ProgramPictures.h"
#include "app/program/TessaroProgram.h"
#include "app/program/UnattendedMessages.h"
#include "platform/ui/CommandBarrier.h"
#include "platform/ui/JapaneseInterface.h"

#include <optional>

int main(int argc, char** argv)
{
    // Every event is delivered behind the barrier that turns a failed handler into a message.
    platform::ui::GuardedApplication application(argc, argv);
    platform::ui::StartJapaneseInterface();
    CCorbelApp::Options options = TessaroProgram::CommandLineOptions();
    const QString pictures = ProgramPictures::TakeFolderOption(options.arguments);
    // Pictures are made of the layout given, without the start menu.
    options.unattended = options.unattended || !pictures.isEmpty();
    // Nobody answers a box then: messages go to standard error and the run ends with status 1.
    std::optional<UnattendedMessages> messages;
    if (!pictures.isEmpty())
        messages.emplace();
    TessaroProgram program(options);
    if (!program.Start())
        return 1;
    if (!pictures.isEmpty())
        return ProgramPictures::Write(program, pictures) && messages->Count() == 0 ? 0 : 1;
    return QApplication::exec();
}
