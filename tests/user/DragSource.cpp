// A drag source for the user's-eye cases: a small window that starts a drag of the files or links
// given on its command line when the pointer presses on it, as a file manager or a browser would.
// It prints the drop's outcome once the drag is over and stays a few seconds longer: the target
// fetches the dropped data from it after the drop, as it would from a file manager that stays.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource : public QLabel
{
public:
    explicit DragSource(QList<QUrl> urls) : QLabel(QStringLiteral("drag me")), m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("background: #2060c0; color: white;"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        std::printf("%s\n", action == Qt::IgnoreAction ? "ignored" : "dropped");
        std::fflush(stdout);
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (const QString& argument : QApplication::arguments().mid(1))
        urls.append(QUrl::fromUserInput(argument));
    DragSource source(urls);
    source.setGeometry(20, 20, 160, 80);
    source.show();
    return application.exec();
}
