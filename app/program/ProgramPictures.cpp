/*
 * Takes the picture option out of the argument list and later grabs the main window and the 3D
 * scene into PNG files. Between the steps it runs the event loop for a fixed time, since the
 * windows paint only while events are processed.
 */
#include "app/program/ProgramPictures.h"

#include "app/mainframe/CMainFrame.h"
#include "app/program/TessaroProgram.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>

namespace {

constexpr unsigned kToggle3DWindow = 32897;

// Lets the windows show and paint.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(const QImage& picture, const QString& path)
{
    QTextStream out(stdout);
    if (picture.isNull() || !picture.save(path, "PNG")) {
        out << "tessaro: could not write " << path << '\n';
        return false;
    }
    out << "tessaro: wrote " << QDir::toNativeSeparators(path) << '\n';
    return true;
}

} // namespace

namespace ProgramPictures {

QString TakeFolderOption(QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--pictures"));
    // An option without a folder after it stays in the list. With a folder, "--pictures out plan"
    // answers "out" and leaves only "plan".
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    const QString folder = arguments.at(at + 1);
    arguments.remove(at, 2);
    return folder;
}

bool Write(TessaroProgram& program, const QString& folder)
{
    CMainFrame* frame = program.Windows().Frame();
    if (!frame || !QDir().mkpath(folder))
        return false;
    settle(500);
    bool ok = save(frame->grab().toImage(), QDir(folder).filePath(QStringLiteral("main-window.png")));
    frame->SendCommand(kToggle3DWindow);
    settle(1500);
    View3DWindow* window = program.Windows().Window3D();
    // Without a 3D window the image stays null, which save() reports as a failure.
    const QImage scene = window && window->Frame() ? window->Frame()->View()->GrabScene() : QImage();
    // save() stands before ok so that the second picture is written even when the first one
    // failed.
    ok = save(scene, QDir(folder).filePath(QStringLiteral("3d-window.png"))) && ok;
    return ok;
}

} // namespace ProgramPictures
