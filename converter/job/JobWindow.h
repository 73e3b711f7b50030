// What the conversion job tells the window that runs it, from the job's own thread: the status
// text, the progress, questions and messages, and its end. The progress window forwards each
// to its own thread; tests record them.
#pragma once

#include <QString>

class JobWindow {
public:
    enum Icon { NoIcon, Information, Warning, Error };
    enum Buttons { Ok, OkCancel };

    virtual ~JobWindow() = default;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetProgress(int position) = 0;  // 0..100
    virtual void DisableCancel() = 0;
    // A message box, owned by the window unless `owned` is false; true when OK was chosen.
    virtual bool Message(const QString& text, const QString& caption, Icon icon, Buttons buttons, bool owned) = 0;
    // The job has ended: 0, or 1 after a refused upload.
    virtual void End(int code) = 0;
};
