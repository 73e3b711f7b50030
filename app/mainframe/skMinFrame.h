// The taskbar window that stands for the minimised 3D window: restoring or maximising it asks the
// main frame to bring the 3D window back in that state; closing it closes the 3D window.
#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>

class skMinFrame : public QWidget
{
    Q_OBJECT
public:
    enum class Restore { Normal, Maximized };

    skMinFrame(const QIcon& largeIcon, const QIcon& smallIcon, std::function<void(Restore)> restore3D,
               std::function<void()> close3D);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void(Restore)> m_restore3D;
    std::function<void()> m_close3D;
};
