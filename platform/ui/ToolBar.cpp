/*
 * Turns a tool bar record into actions, each with a command number, texts from the string of that
 * number and a face cut from the bar's bitmap. A click executes the number on the stored route,
 * and the update pass sends the same actions through it. The route isn't owned and must outlive
 * its use by the bar.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/CommandAction.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include <QAction>
#include <QImage>
#include <QPixmap>

using namespace platform::ui;
namespace resource = platform::resource;

namespace {

// The colour of a face that shows the button's own.
constexpr QRgb kButtonFace = qRgb(192, 192, 192);

// The faces of a tool bar, or a null image when there is no bitmap of its number.
QImage loadFaces(ResourceId id)
{
    const ResourceSource* source = currentResourceSource();
    const resource::Picture* picture = source ? source->picture(resource::PictureKind::Bitmap, id) : nullptr;
    QImage faces;
    if (!picture || !faces.loadFromData(picture->bytes))
        return {};
    // In this format each pixel is one QRgb with an alpha channel, which the loop below relies on
    // to read and clear pixels in place.
    faces = faces.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faces.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faces.scanLine(y));
        for (int x = 0; x < faces.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == (kButtonFace & RGB_MASK))
                line[x] = qRgba(0, 0, 0, 0);
    }
    return faces;
}

}  // namespace

CToolBar::CToolBar(QWidget* pParentWnd) : QToolBar(pParentWnd) {}

bool CToolBar::LoadToolBar(unsigned nIDResource, CommandRoute* route)
{
    clear();
    // The route is stored before the record is looked up, so it is replaced even when loading
    // fails.
    m_route = route;
    const ResourceSource* source = currentResourceSource();
    const resource::Toolbar* record = source ? source->toolbar(nIDResource) : nullptr;
    if (!record)
        return false;
    setIconSize(record->buttonSize);
    const QImage faces = loadFaces(nIDResource);
    const int w = record->buttonSize.width(), h = record->buttonSize.height();
    int face = 0;
    for (const unsigned id : record->commands) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const QString prompt = LoadString(id);
        // "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open"; without a line
        // feed the tip is empty.
        const QString status = prompt.section(QLatin1Char('\n'), 0, 0);
        const QString tip = prompt.section(QLatin1Char('\n'), 1);
        auto* action = new QAction(!tip.isEmpty() ? tip : !status.isEmpty() ? status : QString::number(id), this);
        setCommandOf(action, id);
        action->setStatusTip(status);
        action->setToolTip(tip);
        // With 16 wide buttons, a 40 wide bitmap holds two whole faces; a third would need 48, so
        // that button gets no icon.
        if ((face + 1) * w <= faces.width() && h <= faces.height())
            action->setIcon(QPixmap::fromImage(faces.copy(face * w, 0, w, h)));
        // Counted even when the bitmap had no face for the button; separators have already skipped
        // this line.
        ++face;
        connect(action, &QAction::triggered, this, [this, id] {
            // The route is read at click time, so a click uses the one stored last.
            if (m_route)
                m_route->execute(id);
        });
        addAction(action);
    }
    return true;
}

void CToolBar::OnUpdateCmdUI(bool disableIfNoHandler)
{
    if (m_route)
        updateActions(actions(), *m_route, disableIfNoHandler);
}
