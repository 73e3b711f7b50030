// tessaro: the office layout planner.

#include "app/program/ProgramPictures.h"
#include "app/program/TessaroProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CCorbelApp::Options options = TessaroProgram::CommandLineOptions();
    const QString pictures = ProgramPictures::TakeFolderOption(options.arguments);
    // Pictures are made of the layout given, without the start menu.
    options.unattended = options.unattended || !pictures.isEmpty();
    TessaroProgram program(options);
    if (!program.Start())
        return 1;
    if (!pictures.isEmpty())
        return ProgramPictures::Write(program, pictures) ? 0 : 1;
    return QApplication::exec();
}
