/*
 * Fills, shows and hides a frameless property window for a model file, a material file or texts
 * held in m_attr. ShowPropWindowSub is the common path: the fill methods write into m_texts,
 * PutTexts copies those to the labels, and the paint boxes draw whichever picture was stored.
 * ShowWindow starts and stops the timers that fade the window, turn the model and watch the
 * pointer, and hiding through it also ends the 3D engine. The modal variant shows the window
 * without starting the timers.
 */
#include "propwin/CPropWin.h"

#include "propwin/CBigWin.h"
#include "propwin/CImageButtonEx2.h"
#include "propwin/CVellumApp.h"
#include "propwin/ProductPage.h"
#include "propwin/PropMessage.h"
#include "propwin/PropPicture.h"

#include "platform/engine3d/IEngine3D.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/registry/RegistryKey.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/CodePage.h"
#include "platform/text/NumberFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

using platform::resource::loadString;
namespace e3d = platform::engine3d;

// An owner-drawn control: its painting is the window's.
class PropPaintBox : public QWidget
{
public:
    // Presses pass through the box to CPropWin, whose mousePressEvent handles clicks beside the
    // buttons.
    PropPaintBox(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

namespace {

// The two arrays run in parallel: the first five pairs are the label rows of CreateControls, and
// the sixth, 111 with 38802, is placed there after the loop.
constexpr int kLabelIds[] = {113, 115, 117, 121, 119, 111};
constexpr int kLabelStrings[] = {38819, 38804, 38803, 38805, 38801, 38802};

// Factor that SetDataThread4 applies to a model's lengths by its unit code: a length of 45 with
// code 1 becomes 450. Unknown codes leave the length as it is.
double unitScale(int code)
{
    switch (code) {
    case 1: return 10;
    case 2: return 1000;
    case 3: return 25.3995;
    case 4: return 303.03;
    default: return 1;
    }
}

QFont propFont(int pixels)
{
    QFont font(loadString(37102));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A picture drawn centred in a box with its proportions, scaled by the width when it is wider
// than high, else by the height.
void drawFitted(QPainter& painter, const QImage& picture, int boxW, int boxH)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    // A 296 x 200 picture in the 148 x 144 photo box gets scale 0.5, so it is drawn 148 x 100 at y
    // 22; a square one is scaled by the height.
    const double scale = picture.height() < picture.width() ? double(boxW) / picture.width()
                                                            : double(boxH) / picture.height();
    const int w = int(picture.width() * scale), h = int(picture.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((boxW - w) / 2, (boxH - h) / 2, w, h), picture);
}

} // namespace

CPropWin::CPropWin()
{
    CVellumApp::Get().InitInstance();
    CVellumApp::Get().LoadEngine();
    m_sizeLabel = loadString(38805);
    m_hostFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    m_cursor = [] { return QCursor::pos(); };
    m_openUrl = [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); };
    // Without a compositing window system the window shows and hides at once.
    m_fader.layered = QGuiApplication::platformName() != QLatin1String("xcb");
    // Milliseconds by timer id, entry 0 being unused: 1 turns the model, 2 fades in, 3 fades out
    // and 4 watches the pointer.
    static constexpr int kPeriods[5] = {0, 50, 40, 40, 200};
    for (int id = 1; id < 5; ++id) {
        m_timers[std::size_t(id)].setInterval(kPeriods[id]);
        connect(&m_timers[std::size_t(id)], &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
}

CPropWin::~CPropWin()
{
    // The application's event filter goes with the timers, and EndEngine must come before
    // UnloadEngine because it still calls the engine.
    StopTimer();
    EndEngine();
    CVellumApp::Get().UnloadEngine();
}

void CPropWin::SetRegPath(const QString& path)
{
    m_regPath = path;
    LogStart();
}

void CPropWin::SetBitmapFolder(const QString& folder)
{
    // The big window is reached if it exists already. This window's own pictures are loaded in
    // CreateControls, so for them the folder has to be set before the first Init or show.
    m_bitmapFolder = folder;
    if (m_bigWin)
        m_bigWin->SetBitmapFolder(folder);
}

int CPropWin::Init(QWidget* parent)
{
    // The dialog is created once, but the debug flag is read at each call. It comes from the
    // machine's hive, while LogStart reads the user's; a key that is absent leaves it false.
    if (!m_created)
        CreatePropDialog(parent);
    m_debug = false;
    if (auto key = platform::registry::Key::open(platform::registry::Hive::LocalMachine, m_regPath + QStringLiteral("\\Environment")))
        m_debug = key->readDword(u"Debug").value_or(0) != 0;
    return 1;
}

void CPropWin::LogStart()
{
    m_logging = false;
    if (auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser, m_regPath + QStringLiteral("\\Environment")))
        m_logging = key->readDword(u"Logging").value_or(0) != 0;
}

void CPropWin::Log(const QString& text)
{
    if (!m_logging)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // One file a day: the quoted parts of the format stay literal, giving cb, the eight digits of
    // the date and .log.
    QFile file(QDir(m_appDataFolder).filePath(now.toString(QStringLiteral("'cb'yyyyMMdd'.log'"))));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QTime t = now.time();
    // The arg calls bind to the literal before text is joined to it, so a percent sign in text is
    // not taken for a placeholder. Hours, minutes and seconds are not padded: 9:05:07 is written
    // 9:5:7.
    file.write(platform::text::toAnsi(text + QStringLiteral(" : %1:%2:%3\n").arg(t.hour()).arg(t.minute()).arg(t.second())));
}

const QString& CPropWin::Text(int id) const
{
    static const QString none;
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? none : it->second;
}

// Gives null for an unknown id, and for every id before CreateControls has run; callers that use
// the result unchecked rely on ShowPropWindowSub creating the dialog first.
QWidget* CPropWin::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// --- the window -------------------------------------------------------------------------

void CPropWin::CreatePropDialog(QWidget* parent)
{
    // The owner of this object is its creator, never the parent window: the parent only
    // places the window above itself.
    setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // The native window must exist before it can be given a transient parent, hence create() ahead
    // of the first show.
    if (parent && parent->window()->windowHandle()) {
        create();
        windowHandle()->setTransientParent(parent->window()->windowHandle());
    }
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setWindowTitle(loadString(38812));
    setFont(propFont(10 * 4 / 3));
    resize(800, 180);
    if (m_controls.empty())
        CreateControls();
    m_created = true;
}

void CPropWin::CreateControls()
{
    m_fader.alpha = 0;
    ApplyAlpha();
    const QFont labelFont = propFont(14), valueFont = propFont(14), smallFont = propFont(12);
    m_wideBackground.load(PropBitmapPath(m_bitmapFolder, QStringLiteral("dtbase1.bmp")));
    m_narrowBackground.load(PropBitmapPath(m_bitmapFolder, QStringLiteral("dtbase2.bmp")));
    // Made first, because Qt stacks later siblings above earlier ones and the labels and buttons
    // have to lie over it.
    auto* background = new PropPaintBox(this, [this](QPainter& p) { DrawBackground(p); });
    background->setGeometry(0, 0, 800, 180);
    m_controls[IdBackground] = background;

    const auto label = [&](int id, QRect r, const QFont& font, bool accent, Qt::Alignment align = Qt::AlignLeft) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        l->setAlignment(align | Qt::AlignTop);
        l->setGeometry(r);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, accent ? QColor(147, 58, 2) : Qt::black);
        l->setPalette(palette);
        m_controls[id] = l;
        return l;
    };
    label(IdFileName, QRect(QPoint(13, 4), QPoint(161, 16)), smallFont, false, Qt::AlignHCenter);

    // The value column: the widest label plus 188, at least 253.
    int widest = 65;
    const QFontMetrics metrics(labelFont);
    for (int id : kLabelStrings)
        widest = std::max(widest, metrics.horizontalAdvance(loadString(platform::resource::ResourceId(id))));
    // Labels start at x 180, so 188 leaves 8 pixels after the widest one: a widest of 90 puts the
    // values at 278.
    m_valueColumn = widest + 188;
    const int X = m_valueColumn;
    const int valueIds[] = {IdMaker, IdName, IdNumber, IdSize, IdPrice};
    // Rows are 16 pixels apart from y 7, which puts them at 7, 23, 39, 55 and 71. The size is row
    // 3, and the fill methods use its y of 55 when they move that field.
    for (int row = 0; row < 5; ++row) {
        const int y = 7 + 16 * row;
        label(valueIds[row], QRect(X, y, (row == 4 ? 164 : 370), 16), valueFont, false);
        label(kLabelIds[row], QRect(180, y, X, 16), labelFont, true)->setText(
            row == 3 ? m_sizeLabel : loadString(platform::resource::ResourceId(kLabelStrings[row])));
    }
    // The four specification lines continue at 87, 103, 119 and 135 and have consecutive ids,
    // which the fill methods count on.
    for (int k = 0; k < 4; ++k)
        label(IdSpec1 + k, QRect(X, 87 + 16 * k, 368, 16), valueFont, false);
    label(111, QRect(180, 87, X, 16), labelFont, true)->setText(loadString(38802));

    // The file name's last digit picks the state: 0 normal, 3 hover, 1 pressed. No disabled
    // picture is given, so that state draws the normal one.
    const auto button = [&](int id, QPoint at, const char* stem) {
        auto* b = new CImageButtonEx2(this, id);
        const QString name = QString::fromLatin1(stem);
        b->SetImages(PropBitmapPath(m_bitmapFolder, name + QLatin1String("0.bmp")),
                     PropBitmapPath(m_bitmapFolder, name + QLatin1String("3.bmp")),
                     PropBitmapPath(m_bitmapFolder, name + QLatin1String("1.bmp")));
        b->move(at);
        b->resize(60, 20);
        b->SizeToImage();
        m_controls[id] = b;
        return b;
    };
    connect(button(IdMakerButton, {173, 157}, "dtmaker"), &QAbstractButton::clicked, this, &CPropWin::OnBtnMaker);
    connect(button(IdBigButton, {638, 157}, "dtzoom"), &QAbstractButton::clicked, this, &CPropWin::OnBtnBig);
    connect(button(IdCloseButton, {728, 157}, "dtclose"), &QAbstractButton::clicked, this, &CPropWin::OnBtnClose);
    auto* photo = new PropPaintBox(this, [this](QPainter& p) { DrawPhoto(p); });
    photo->setGeometry(638, 5, 148, 144);
    m_controls[IdPhoto] = photo;
    auto* preview = new PropPaintBox(this, [this](QPainter& p) { DrawPreview(p); });
    preview->setGeometry(12, 21, kPreviewWidth, kPreviewHeight);
    m_controls[IdPreview] = preview;
    Log(QStringLiteral("m_st3DView.Create [1]"));
}

void CPropWin::DrawBackground(QPainter& painter)
{
    // The wide picture belongs to the 800 pixel layout with a photo, the narrow one to the 625
    // pixel layout without.
    if (!m_photo.isNull() && !m_wideBackground.isNull())
        painter.drawImage(QRect(0, 0, 800, 180), m_wideBackground);
    else if (!m_narrowBackground.isNull())
        painter.drawImage(QRect(0, 0, 625, 180), m_narrowBackground);
    else
        painter.fillRect(QRect(0, 0, m_windowWidth, 180), QColor(250, 248, 240));
}

void CPropWin::DrawPreview(QPainter& painter)
{
    if (m_engineStarted && m_modelLoaded) {
        painter.drawImage(QPoint(0, 0), m_rendered);
        return;
    }
    // The material's own picture and the caller's are scaled to the box; the thumbnail is a
    // finished 64 x 40 canvas and is just centred.
    if (!m_picture.isNull())
        drawFitted(painter, m_picture, kPreviewWidth, kPreviewHeight);
    else if (!m_thumbnail.isNull())
        painter.drawImage(QPoint((kPreviewWidth - m_thumbnail.width()) / 2, (kPreviewHeight - m_thumbnail.height()) / 2),
                          m_thumbnail);
    else
        drawFitted(painter, m_callerPicture, kPreviewWidth, kPreviewHeight);
}

void CPropWin::DrawPhoto(QPainter& painter)
{
    drawFitted(painter, m_photo, 148, 144);
}

void CPropWin::ApplyAlpha()
{
    if (m_fader.layered)
        setWindowOpacity(m_fader.alpha / 255.0);
}

void CPropWin::SetText(int id, const QString& text)
{
    m_texts[id] = text;
    if (auto* label = qobject_cast<QLabel*>(Control(id)))
        label->setText(text);
}

void CPropWin::PutTexts()
{
    // The fill methods write straight into m_texts; this step brings the texts to the labels, and
    // ids whose control is no label are passed over.
    for (const auto& [id, text] : m_texts)
        if (auto* label = qobject_cast<QLabel*>(Control(id)))
            label->setText(text);
}

// --- showing ----------------------------------------------------------------------------

int CPropWin::ShowPropWindow(const QString& path, int kind, int x, int y, QWidget* parent)
{
    // Remembered before the file is read, so the time spent loading counts in the movement check
    // below.
    m_cursorAtRequest = m_cursor();
    const int result = ShowPropWindowSub(path, kind, x, y, nullptr, parent);
    if (result < 0) {
        ShowWindow(0);
        return result;
    }
    // Without fading, a hidden window stays hidden when the pointer moved more than 5 pixels on
    // either axis meanwhile: 6 to the right is enough, 5 is not. The request still returns 0.
    if (!m_fader.layered && !isVisible()) {
        const QPoint now = m_cursor();
        if (std::abs(now.x() - m_cursorAtRequest.x()) > 5 || std::abs(now.y() - m_cursorAtRequest.y()) > 5)
            return 0;
    }
    // Puts the fade one below full; ApplyAlpha brings it to the screen at a tick of timer 2.
    if (m_fader.alpha < 255)
        m_fader.alpha = 254;
    ShowWindow(1);
    update();
    return 0;
}

int CPropWin::ShowPropWindow(int kind, int x, int y, const QImage& picture, QWidget* parent)
{
    // This variant makes no movement check and leaves alpha as ShowPropWindowSub set it, which is
    // 0 for a window that was hidden.
    m_cursorAtRequest = m_cursor();
    const int result = ShowPropWindowSub(QString(), kind, x, y, &picture, parent);
    if (result < 0) {
        ShowWindow(0);
        return result;
    }
    ShowWindow(1);
    update();
    return 0;
}

int CPropWin::ShowPropWindowSub(const QString& path, int kind, int x, int y, const QImage* picture, QWidget* parent)
{
    // A request that arrives while another is being filled is refused; the scope guard lowers the
    // count on every way out, early returns included.
    if (m_showInProgress)
        return -1;
    ++m_showInProgress;
    const auto done = qScopeGuard([this] { --m_showInProgress; });
    if (!m_created)
        CreatePropDialog(parent);
    // The modal variant starts no fade timer, so it must be opaque at once. Otherwise a window
    // still on screen keeps the alpha it has.
    if (m_modal)
        m_fader.alpha = 255;
    else if (!isVisible())
        m_fader.alpha = 0;
    ApplyAlpha();
    m_thumbnail = QImage();
    m_picture = QImage();
    m_callerPicture = QImage();
    bool photo = false;
    if (!path.isEmpty() && (kind == ModelPreview || kind == ModelThumbnail)) {
        // The engine is started before SetDataThread, because SetDataThread1 loads the drawing
        // copy only into a started engine. If it does not start, the texts are still filled.
        if (kind == ModelPreview)
            InitMM3D();
        for (int id : {IdSize, IdPrice, IdName, IdMaker, IdNumber})
            m_texts[id].clear();
        SetDataThread(kind, path);
        m_photo = QImage();
    } else if (!path.isEmpty()) {
        // A material that does not load gives -1 before m_texts is touched, and ShowPropWindow
        // then hides the window.
        if (FillMaterial(path) < 0)
            return -1;
        photo = !m_photo.isNull();
    } else {
        FillFromBlock(kind);
        m_callerPicture = picture ? *picture : QImage();
        m_modelLoaded = false;
        m_photo = QImage();
    }
    for (int id : {IdMakerButton, IdBigButton, IdCloseButton})
        if (auto* b = static_cast<CImageButtonEx2*>(Control(id)))
            b->ResetState();
    // The photo decides the layout: 800 pixels with photo box, zoom button and the close button at
    // 728, or 625 without the first two and the close button at 555.
    Control(IdBigButton)->setVisible(photo);
    Control(IdPhoto)->setVisible(photo);
    Control(IdCloseButton)->setGeometry(photo ? QRect(728, 157, 59, 20) : QRect(555, 158, 64, 18));
    m_texts[IdFileName] = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    PutTexts();
    if (m_bigWin) {
        m_bigWin->SetPhoto(QImage());
        m_bigWin->ShowWindow(0);
    }
    m_windowWidth = photo ? 800 : 625;
    // x and y give the left edge and the row just below the window: y 500 makes it cover rows 320
    // to 499.
    setGeometry(x, y - 180, m_windowWidth, 180);
    raise();
    return 0;
}

bool CPropWin::ShowWindow(int command)
{
    const bool was = isVisible();
    // The numbers are those of the Win32 ShowWindow call; the minimising ones, 2, 6 and 7, hide
    // here as well.
    const bool hide = command == 0 || command == 2 || command == 6 || command == 7;
    setVisible(!hide && command != 0);
    if (hide) {
        StopTimer();
        if (m_bigWin) {
            m_bigWin->ShowWindow(0);
            m_bigWin->SetPhoto(QImage());
        }
        // The engine ends with every hide through this method, so the next model preview starts it
        // anew.
        EndEngine();
    } else if (command == 1 || command == 3 || command == 4 || command == 5 || command == 8 || command == 9) {
        raise();
        BeginTimer();
    }
    return was;
}

void CPropWin::BeginTimer()
{
    StopTimer();
    m_timers[4].start();
    m_timers[2].start();
    m_fader.Begin();
    if (m_engineStarted)
        m_timers[1].start();
    // Esc anywhere in the program hides the window while it is shown.
    if (!m_escFilter) {
        qApp->installEventFilter(this);
        m_escFilter = true;
    }
}

void CPropWin::StopTimer()
{
    for (int id : {1, 4, 2, 3})
        m_timers[std::size_t(id)].stop();
    m_fader.Stop();
    if (m_escFilter) {
        qApp->removeEventFilter(this);
        m_escFilter = false;
    }
}

bool CPropWin::TimerActive(int id) const
{
    return id > 0 && id < 5 && m_timers[std::size_t(id)].isActive();
}

void CPropWin::StartFadeOut()
{
    if (!m_fader.layered) {
        m_fader.Stop();
        m_timers[2].stop();
        ShowWindow(0);
        return;
    }
    // Timers 2 and 3 swap, so that one does not raise the alpha the other lowers; CancelFadeOut
    // swaps them back.
    m_timers[2].stop();
    m_timers[3].start();
    m_fader.fadingOut = true;
    m_fader.fadingIn = m_fader.justShown = false;
}

void CPropWin::CancelFadeOut()
{
    m_timers[3].stop();
    m_timers[2].start();
    // Alpha is not reset, so the window brightens again from where the fade out had got.
    m_fader.fadingOut = false;
    m_fader.fadingIn = true;
}

void CPropWin::OnTimer(int id)
{
    switch (id) {
    case 1:
        if (m_engineStarted && m_modelLoaded && !m_rotating) {
            // m_rotating turns away a tick that arrives while the last one is still rendering.
            m_rotating = true;
            e3d::IEngine3D* engine = CVellumApp::Get().Engine();
            e3d::OrbitView orbit;
            if (engine && engine->EngineGetOrbit(orbit) == 0) {
                orbit.azimuth = NextPreviewAngle(orbit.azimuth);
                engine->EngineSetOrbit(orbit);
                RenderPreview();
            }
            m_rotating = false;
        }
        break;
    case 2:
        if (!m_fader.FadeInTick())
            m_timers[2].stop();
        ApplyAlpha();
        break;
    case 3:
        if (!m_fader.FadeOutTick()) {
            m_timers[3].stop();
            ShowWindow(0);
        }
        ApplyAlpha();
        break;
    case 4: {
        // The window can be hidden by other ways than ShowWindow, which would leave this timer
        // running.
        if (!isVisible()) {
            m_timers[4].stop();
            break;
        }
        const bool bigShown = m_bigWin && m_bigWin->isVisible();
        switch (m_fader.Hover(mapFromGlobal(m_cursor()), m_windowWidth, bigShown)) {
        case PropFader::Action::StartFadeOut: StartFadeOut(); break;
        case PropFader::Action::CancelFadeOut: CancelFadeOut(); break;
        case PropFader::Action::HideNow:
            m_timers[2].stop();
            m_fader.fadingIn = m_fader.justShown = false;
            ShowWindow(0);
            break;
        default: break;
        }
        break;
    }
    default: break;
    }
}

bool CPropWin::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees key presses for other windows too. It returns
    // false, so Esc also reaches the widget it was meant for; in the modal variant Esc is left to
    // QDialog, which rejects.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isVisible()
        && !m_modal) {
        ShowWindow(0);
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// Sends a copy of the mouse event to the widget at its place on the screen.
void SendMouseEvent(QWidget& to, const QMouseEvent& event, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons buttons)
{
    // The event's local position belongs to the property window, so it is worked out anew for the
    // target from the screen position.
    const QPointF global = event.globalPosition();
    QMouseEvent copy(type, to.mapFromGlobal(global), global, button, buttons, event.modifiers());
    QCoreApplication::sendEvent(&to, &copy);
}

void SendMouseEvent(QWidget& to, const QMouseEvent& event)
{
    SendMouseEvent(to, event, event.type(), event.button(), event.buttons());
}

} // namespace

void CPropWin::mousePressEvent(QMouseEvent* event)
{
    // The window stands over the plan it was shown for: a click beside its buttons is meant for
    // what lies under it, so the window goes and the click reaches that.
    if (m_modal) {
        QDialog::mousePressEvent(event);
        return;
    }
    // Hidden first, since widgetAt would otherwise find this window at the pointer. It gives null
    // over another program's window, and then nothing is passed on.
    ShowWindow(0);
    QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
    m_clickThrough = under && under->window() != this ? under : nullptr;
    if (m_clickThrough) {
        // The pointer reaches the widget first, as it would have without the window over it.
        SendMouseEvent(*m_clickThrough, *event, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        SendMouseEvent(*m_clickThrough, *event);
    }
    event->accept();
}

void CPropWin::mouseMoveEvent(QMouseEvent* event)
{
    // Moves after the press keep going to the widget that got it, so a drag begun there goes on
    // until the release.
    if (m_clickThrough) {
        SendMouseEvent(*m_clickThrough, *event);
        return;
    }
    if (m_fader.fadingOut)
        CancelFadeOut();
    QDialog::mouseMoveEvent(event);
}

void CPropWin::mouseReleaseEvent(QMouseEvent* event)
{
    if (QWidget* to = m_clickThrough) {
        // Forgotten before the release is sent, because its handler may show this window again.
        m_clickThrough = nullptr;
        SendMouseEvent(*to, *event);
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void CPropWin::wheelEvent(QWheelEvent* event)
{
    // A wheel turn goes to the window under the cursor when that is another one.
    QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
    if (under && under->window() != this) {
        QWheelEvent copy(under->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                         event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted());
        QCoreApplication::sendEvent(under, &copy);
        event->accept();
        return;
    }
    QDialog::wheelEvent(event);
}

void CPropWin::OnActivateApp(bool active)
{
    if (active) {
        if (isVisible())
            raise();
        return;
    }
    if (m_bigWin) {
        m_bigWin->ShowWindow(0);
        m_bigWin->SetPhoto(QImage());
    }
    ShowWindow(0);
    // The modal variant ends as from its close button, so its owner is enabled again.
    if (m_modal)
        done(-1);
}

void CPropWin::OnBtnClose()
{
    // Closing does the same as the program losing activation: both windows go, and a modal loop
    // ends with -1.
    OnActivateApp(false);
}

void CPropWin::OnBtnBig()
{
    if (!m_bigWin) {
        m_bigWin = std::make_unique<CBigWin>();
        m_bigWin->SetBitmapFolder(m_bitmapFolder);
    }
    const QRect r = frameGeometry();
    m_bigWin->SetPhoto(m_photo);
    // 638 is the photo box's left edge, so the enlargement is asked for over it. QRect's bottom()
    // is the last row inside, hence + 1. Photo and place go in before Prepare, which computes the
    // size from both.
    m_bigWin->SetPlace(r.left() + 638, r.bottom() + 1);
    m_bigWin->Prepare();
    m_bigWin->ShowWindow(1);
    static_cast<CImageButtonEx2*>(Control(IdBigButton))->ResetState();
}

void CPropWin::OnBtnMaker()
{
    // Out of the topmost band, so that the browser comes in front.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    OpenProductPage(Text(IdMaker), Text(IdNumber), m_attr[PropAttrBlock::Series], m_attr[PropAttrBlock::ProductName],
                    m_hostFolder, m_openUrl, [](int id) { ShowPropMessage(id, QMessageBox::NoIcon, QString()); });
}

int CPropWin::ShowPropWindowModal(const QString& path, int kind, int x, int y, QWidget* owner)
{
    m_modal = true;
    // An owner that is disabled already is not remembered, so it stays disabled afterwards.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_disabledOwner = owner;
    }
    int result = ShowPropWindowSub(path, kind, x, y, nullptr, owner);
    if (result >= 0) {
        // setVisible is used rather than ShowWindow, so none of the fading, turning or pointer
        // watching is started for the modal window.
        setVisible(true);
        update();
        result = exec();
        // A loop ended by hiding the window counts as closed.
        if (result == QDialog::Rejected)
            result = -1;
    }
    // Reached also when filling failed, so engine, owner and m_modal are put back on both ways.
    hide();
    EndEngine();
    if (m_disabledOwner) {
        m_disabledOwner->setEnabled(true);
        m_disabledOwner->activateWindow();
        m_disabledOwner = nullptr;
    }
    m_modal = false;
    return result;
}

// --- the engine copy ------------------------------------------------------------------

void CPropWin::EndEngine()
{
    // May be called repeatedly: with m_engineStarted false the engine calls are skipped and just
    // the flags and the rendering are cleared.
    if (m_engineStarted) {
        if (e3d::IEngine3D* engine = CVellumApp::Get().Engine()) {
            engine->EngineEnd();
            engine->EngineUnbind();
        }
        if (CCWSDKApi* sdk = CVellumApp::Get().Sdk())
            sdk->Mmi_Terminate();
    }
    m_engineStarted = m_modelLoaded = false;
    m_rendered = QImage();
}

bool CPropWin::InitMM3D()
{
    // A show while the engine is still started from the last one ends it first.
    EndEngine();
    e3d::IEngine3D* engine = CVellumApp::Get().Engine();
    if (!engine)
        return false;
    if (engine->EngineStart() != 0) {
        ShowPropText(QStringLiteral("Mmi_Initialize Error"), QMessageBox::Warning);
        return false;
    }
    // Undoes a start that got only part of the way. m_engineStarted is still false then, so
    // EndEngine would not do it.
    const auto failed = [engine](bool bound) {
        if (bound)
            engine->EngineUnbind();
        engine->EngineEnd();
        return false;
    };
    Log(QStringLiteral("CPropWin::InitMM3D m_st3DView.m_hWnd[%1]").arg(IdPreview, 0, 16));
    const int r = engine->EngineBindOffscreen(kPreviewWidth, kPreviewHeight);
    if (r != 0) {
        ShowPropText(QStringLiteral("Mmi_InitDraw Error[%1][%2]Graphic[0]").arg(r).arg(IdPreview), QMessageBox::Warning);
        return failed(false);
    }
    engine->EngineSetUnit(0);
    engine->EngineSetShadingMode(1);
    if (engine->EngineSetCurrentGroup(0) == e3d::kNoGroup)
        return failed(true);
    if (engine->EngineSetViewport(kPreviewWidth, kPreviewHeight) != 0)
        return failed(true);
    m_engineStarted = true;
    return true;
}

void CPropWin::RenderPreview()
{
    e3d::IEngine3D* engine = CVellumApp::Get().Engine();
    QImage image;
    if (engine && engine->EngineRenderImage(kPreviewWidth, kPreviewHeight, image) == 0)
        m_rendered = image;
    if (QWidget* preview = Control(IdPreview))
        preview->update();
}

// --- filling --------------------------------------------------------------------------

int CPropWin::SetDataThread(int kind, const QString& path)
{
    CCWSDKApi* sdk = CVellumApp::Get().Sdk();
    if (!sdk) // without the file access the texts stay empty and there is no preview
        return -1;
    // The steps run one after another on the calling thread. Step 0 supplies the bitmap size that
    // step 1 loads with, step 1 the model index for 2 and 4, and step 4 the box for 5; step 3 goes
    // before 4, which fills in a size only where the text is still empty.
    int bmpSize = 0;
    std::array<double, 3> min{}, max{};
    if (SetDataThread0(path, bmpSize) < 0 || SetDataThread1(path, m_modelIndex, bmpSize) < 0) {
        m_modelLoaded = false;
        return -1;
    }
    SetDataThread2(m_modelIndex);
    SetDataThread3();
    SetDataThread4(m_modelIndex, min, max);
    SetDataThread5(kind, path, min, max);
    return 0;
}

int CPropWin::SetDataThread0(const QString& path, int& bmpSize)
{
    CCWSDKApi& sdk = *CVellumApp::Get().Sdk();
    int w = 0, h = 0, bits = 0;
    sdk.Mmi_Initialize();
    if (sdk.Mmi_GetBmpSize(path, &w, &h, &bits, &bmpSize) != 0) {
        EndEngine();
        return -1;
    }
    // The search path holds for the load alone: SetDataThread1 deletes it right after
    // Mmi_LoadFile, before it looks at the result.
    sdk.Mmi_SetSearchPath(0, 0, m_tmpFolder);
    return 0;
}

int CPropWin::SetDataThread1(const QString& path, int& modelIndex, int bmpSize)
{
    CCWSDKApi& sdk = *CVellumApp::Get().Sdk();
    QByteArray name;
    int nodes = 0;
    modelIndex = sdk.Mmi_LoadFile(-1, path, &name, bmpSize, &nodes);
    m_attr[PropAttrBlock::ModelName] = modelIndex >= 0 ? platform::text::fromAnsi(name) : QString();
    sdk.Mmi_DeleteSearchPath(0, 0);
    if (modelIndex < 0) {
        EndEngine();
        return -1;
    }
    // The model is loaded a second time, into the engine, for drawing. A failure there still
    // returns 0, so the texts and sizes are filled all the same.
    if (m_engineStarted) {
        e3d::IEngine3D* engine = CVellumApp::Get().Engine();
        std::string engineName;
        if (engine->EngineLoadModelFile(e3d::kCurrentGroup, path, &engineName) < 0)
            return 0;
        if (const int light = engine->EngineFirstLight(); light != -1)
            engine->EngineSwitchLight(light, true);
        engine->EngineSetCurrentLight(-1);
    }
    return 0;
}

int CPropWin::SetDataThread2(int modelIndex)
{
    CCWSDKApi& sdk = *CVellumApp::Get().Sdk();
    m_modelLoaded = true;
    for (int i = 1; i < PropAttrBlock::TextCount; ++i)
        m_attr.texts[std::size_t(i)].clear();
    std::uint32_t size = 0;
    QByteArray block;
    PropertiesTexts t;
    // Block 101 is preferred: its size is asked for first, and an absent, empty or unreadable
    // block leads to the attribute text below.
    if (sdk.Mmi_GetExtendBlockEx(modelIndex, 101, &size) == 0 && size > 0
        && sdk.Mmi_GetExtendBlockDataEx(modelIndex, 101, &block) == 0 && ReadPropertiesTexts(block, t)) {
        m_texts[IdMaker] = m_attr[PropAttrBlock::Maker] = t.maker;
        m_attr[PropAttrBlock::ProductName] = t.productName;
        m_texts[IdNumber] = m_attr[PropAttrBlock::Number] = t.number;
        m_attr[PropAttrBlock::Colour] = t.colour;
        m_attr[PropAttrBlock::Remarks] = t.remarks;
        m_attr[PropAttrBlock::Price] = t.price;
        m_attr.sizeText = t.sizeText;
        return 0;
    }
    QByteArray a, b;
    const int model = sdk.Mmi_GetPartsModelIndex(modelIndex);
    if (model >= 0) {
        const int attribute = sdk.Mmi_GetAttributeIndex(model);
        int ignored = 0;
        if (attribute >= 0) {
            sdk.Mmi_GetAttribute(attribute, &a, &ignored);
            sdk.Mmi_GetMakerAttribute(attribute, &b);
        }
    }
    const std::array<QString, 4> fields = SplitAttributeText(a);
    m_texts[IdMaker] = platform::text::fromAnsi(b);
    m_attr[PropAttrBlock::ProductName] = fields[0];
    m_texts[IdNumber] = fields[1];
    m_attr[PropAttrBlock::Price] = fields[2];
    m_attr[PropAttrBlock::Remarks] = fields[3];
    m_attr.sizeText.clear();
    return 0;
}

int CPropWin::SetDataThread3()
{
    ComposeTexts(m_attr, m_debug);
    m_texts[IdName] = m_attr.displayName;
    m_texts[IdPrice] = m_attr.priceText;
    m_texts[IdSize] = m_attr.sizeText;
    Control(IdMakerButton)->setVisible(!Text(IdMaker).isEmpty());
    const QFontMetrics metrics(Control(IdSpec1)->font());
    const auto lines = WrapText(m_attr.specText, [&](QStringView s) { return metrics.horizontalAdvance(s.toString()); });
    for (int k = 0; k < 4; ++k)
        m_texts[IdSpec1 + k] = lines[std::size_t(k)];
    return 0;
}

int CPropWin::SetDataThread4(int modelIndex, std::array<double, 3>& min, std::array<double, 3>& max)
{
    CCWSDKApi& sdk = *CVellumApp::Get().Sdk();
    PointF_t p1, p2, centre, size;
    Mmt_PartsDefInfo info;
    sdk.Mmi_GetPartsDefBoundary(modelIndex, &p1, &p2, &centre, &size);
    sdk.Mmi_GetPartsDefInfoEx(modelIndex, &info);
    const double scale = unitScale(info.unitCode);
    // The definition boundary holds the height on y and the plan depth on z.
    min = {p1.x, p1.z, p1.y};
    max = {p2.x, p2.z, p2.y};
    // Corners 0, 0, 0 and x 90, y 70, z 45 with unit code 1 give width 900, depth 450 and height
    // 700. min and max themselves stay unscaled for SetDataThread5.
    m_attr.width = std::abs(max[0] - min[0]) * scale;
    m_attr.depth = std::abs(max[1] - min[1]) * scale;
    m_attr.height = std::abs(max[2] - min[2]) * scale;
    m_attr.minX = min[0] * scale, m_attr.minY = min[1] * scale, m_attr.minZ = min[2] * scale;
    m_attr.maxX = max[0] * scale, m_attr.maxY = max[1] * scale, m_attr.maxZ = max[2] * scale;
    // A size text from the file comes before the measured box.
    if (Text(IdSize).isEmpty())
        m_texts[IdSize] = BoxSizeText(m_attr.width, m_attr.depth, m_attr.height);
    // Puts the field back at the value column, as FillMaterial moves it to x 420.
    Control(IdSize)->setGeometry(m_valueColumn, 55, m_valueColumn, 16);
    return 0;
}

int CPropWin::SetDataThread5(int kind, const QString& path, const std::array<double, 3>& min,
                             const std::array<double, 3>& max)
{
    // The thumbnail is the bitmap at the start of the model file, whose BMP file header takes 14
    // bytes.
    if (kind == ModelThumbnail) {
        QFile file(path);
        QByteArray head;
        if (file.open(QIODevice::ReadOnly))
            head = file.read(14);
        if (head.size() == 14 && head.startsWith("BM")) {
            // Bytes 2 to 5 hold the size with the low byte first: 36 0C 00 00 in hex is 3126. The
            // casts to unsigned keep a byte from 80 up from being sign-extended over the others.
            const quint32 size = quint32(std::uint8_t(head[2])) | quint32(std::uint8_t(head[3])) << 8
                                 | quint32(std::uint8_t(head[4])) << 16 | quint32(std::uint8_t(head[5])) << 24;
            if (size <= quint64(file.size()))
                head += file.read(qint64(size) - 14);
            const QImage bitmap = BitmapFromBytes(head);
            if (!bitmap.isNull()) {
                const QSize fitted = FitToBox(bitmap.size(), QSize(64, 40));
                // The bitmap stands at the top left of a white 64 x 40 canvas, which DrawPreview
                // centres as a whole.
                m_thumbnail = QImage(64, 40, QImage::Format_RGB32);
                m_thumbnail.fill(Qt::white);
                QPainter painter(&m_thumbnail);
                painter.drawImage(QRect(QPoint(0, 0), fitted), bitmap);
            }
        }
        return 0;
    }
    e3d::IEngine3D* engine = CVellumApp::Get().Engine();
    if (!m_engineStarted || !engine)
        return 0;
    const double dx = std::abs(max[0] - min[0]), dy = std::abs(max[1] - min[1]), dz = std::abs(max[2] - min[2]);
    e3d::OrbitView orbit;
    e3d::Vec3f low, high;
    engine->EngineGetOrbit(orbit);
    // The view turns about the middle of the bounds: low x -10 and high x 50 give 20. Without
    // bounds the target stays as it was.
    if (engine->EngineGetBounds(0, 0, low) == 0 && engine->EngineGetBounds(0, 1, high) == 0)
        orbit.target = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    engine->EngineSetOrbit(orbit);
    engine->EngineFitView(1, 0.0f, PreviewZoom(dx, dy, dz));
    RenderPreview();
    return 0;
}

int CPropWin::FillMaterial(const QString& path)
{
    CImage2 loader;
    platform::image::MaterialAttributes r;
    bool hasTrailer = false;
    if (!loader.LoadFile(path, false, true, &r, true, &hasTrailer))
        return -1;
    m_texts[IdName] = r.series + u' ' + r.productName;
    if (r.series.isEmpty() && r.productName.isEmpty())
        m_texts[IdName] = r.name;
    m_attr[PropAttrBlock::Series] = r.series;
    m_attr[PropAttrBlock::ProductName] = r.productName;
    m_texts[IdSize] = MaterialSizeText(r.width, r.depth, r.height);
    Control(IdSize)->setGeometry(420, 55, 210, 16);
    m_texts[IdPrice] = FormatPrice(QString::number(r.amount), r.priceUnit);
    m_texts[IdNumber] = r.number;
    m_texts[IdMaker] = r.makerName;
    Control(IdMakerButton)->setVisible(!r.makerName.isEmpty());
    const QFontMetrics metrics(Control(IdSpec1)->font());
    const auto lines = WrapText(MaterialSpecText(r, hasTrailer, m_debug),
                                [&](QStringView s) { return metrics.horizontalAdvance(s.toString()); });
    for (int k = 0; k < 4; ++k)
        m_texts[IdSpec1 + k] = lines[std::size_t(k)];
    m_picture = loader.CreateBitmap();
    // The first photo is taken, and a null image here makes ShowPropWindowSub choose the narrow
    // layout.
    m_photo = r.photoCount > 0 && !r.photos.empty() ? BitmapFromBytes(r.photos.front()) : QImage();
    return 0;
}

void CPropWin::FillFromBlock(int kind)
{
    // Reads no file: m_attr must have been filled before the show.
    m_texts[IdMaker] = m_attr[PropAttrBlock::Maker];
    m_texts[IdNumber] = m_attr[PropAttrBlock::Number];
    ComposeTexts(m_attr, m_debug);
    m_texts[IdName] = m_attr.displayName;
    // The price is cut to 18 characters here, unlike in SetDataThread3.
    m_texts[IdPrice] = m_attr.priceText.left(18);
    m_texts[IdSize] = m_attr.sizeText;
    Control(IdMakerButton)->setVisible(!Text(IdMaker).isEmpty());
    const QFontMetrics metrics(Control(IdSpec1)->font());
    const auto lines = WrapText(m_attr.specText, [&](QStringView s) { return metrics.horizontalAdvance(s.toString()); });
    for (int k = 0; k < 4; ++k)
        m_texts[IdSpec1 + k] = lines[std::size_t(k)];
    // Material pictures use the same place for the size field as FillMaterial; other kinds start
    // at 443.
    Control(IdSize)->setGeometry(kind == MaterialPicture ? QRect(420, 55, 210, 16) : QRect(443, 55, m_valueColumn, 16));
}
