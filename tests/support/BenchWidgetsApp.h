// The one application of a benchmark run that shows widgets.
#pragma once

#include <QApplication>

namespace benchwidgets {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

} // namespace benchwidgets
