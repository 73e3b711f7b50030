// The whole program as a new user meets it: a fresh per-user profile (settings, data and
// temporary folders in a folder of the test's own) and the program started from the build's
// program folder, driven through its real windows.
#pragma once

#include "app/mainframe/FramePalettes.h"
#include "app/program/TessaroProgram.h"
#include "core/geometry/skPoint.h"
#include "platform/ui/MessageBox.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CCorbelDoc;
class CCorbelView;
class CMainFrame;
class skPaletteBase;

namespace scenario {

// One per-user profile for as long as it lives: the user's settings, data and temporary folders.
class Profile
{
public:
    Profile();
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The message boxes shown so far, each answered as a user going on would (Yes, else OK).
    const QStringList& Messages() const { return m_messages; }
    // The answer to the questions that follow (Yes, No or Cancel for those that offer it).
    void SetAnswer(int answer) { m_answer = answer; }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedConfig, m_savedData;
    QStringList m_messages;
    int m_answer = platform::ui::IDYES;
    platform::ui::MessageBoxHandler m_previousBoxes;
};

class Program
{
public:
    // Starts the program with a command line; attended runs the start menu as a user meets it.
    Program(const Profile& profile, const QStringList& arguments, bool attended);
    ~Program();

    bool Started() const { return m_started; }
    // The start menu's and wizard pages' buttons pressed while starting, in order (button numbers).
    const std::vector<unsigned>& WizardAnswers() const { return m_wizardAnswers; }
    // From the program's start to its main frame shown, and (attended) to the start menu shown.
    double StartSeconds() const { return m_startSeconds; }
    double StartMenuSeconds() const { return m_startMenuSeconds; }
    CCorbelApp& App() { return m_program->App(); }
    CMainFrame* Frame() const;
    CCorbelView* View() const;
    CCorbelDoc* Document() const;
    View3DWindow* Window3D() const { return m_program->Windows().Window3D(); }

    // Shows the palette, opens the catalogue folders of those captions (when given: "ドア/開き戸",
    // one a level from the first folder list on) and clicks the first thumbnail whose file path
    // contains name; false when there is none.
    bool PickThumbnail(PaletteId palette, const QString& folder, const QString& name);
    void MoveTo(const skPoint& point);
    // A menu or tool bar command, as the frame receives it.
    void Command(unsigned id);
    // Makes the layer current as its tab in the layer strip does; answers the palette it shows.
    skPaletteBase* SwitchLayer(PaletteId palette);
    // Presses a tool button of an element palette; false when the palette has no such button.
    bool PressPaletteButton(PaletteId palette, unsigned button);
    // The pixel of a model point in the plan view.
    QPoint PixelOf(const skPoint& point) const;
    void Click(const skPoint& point, QPoint nudge = {});
    void DoubleClick(const skPoint& point);
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(const QString& text);
    // Lets the windows paint and queued work run.
    static void Settle(int milliseconds = 50);

private:
    std::unique_ptr<TessaroProgram> m_program;
    bool m_started = false;
    std::vector<unsigned> m_wizardAnswers;
    double m_startSeconds = 0.0;
    double m_startMenuSeconds = 0.0;
};

// While it lives, the next modal dialog of a template that opens is answered by the typing given
// (key events into the dialog's controls, as a user's keyboard sends them). A dialog the typing
// left open is cancelled, so that a wrong answer fails the step instead of hanging it.
class DialogTyping
{
public:
    DialogTyping(unsigned templateId, std::function<void(QWidget& focus)> typing);
    bool Answered() const { return m_answered; }
    bool LeftOpen() const { return m_leftOpen; }

private:
    QTimer m_poll;
    bool m_answered = false;
    bool m_leftOpen = false;
};

// A file of the scenario's output folder in the build folder (made when missing).
QString OutputPath(const QString& name);
// Saves a picture into the scenario's output folder; answers its path.
QString SavePicture(const QImage& image, const QString& name);

} // namespace scenario
