// tessaro: the office layout planner.

#include "app/program/TessaroProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TessaroProgram program(TessaroProgram::CommandLineOptions());
    if (!program.Start())
        return 1;
    return QApplication::exec();
}
