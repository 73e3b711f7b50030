/*
 * Shows the start menu as a picture window whose template controls are swapped for picture
 * buttons. OnInitDialog lets Menu.ini change the default button records, then sizes and centres
 * the window from picture and records, and only then places the buttons. Clicks and keys for a
 * choice meet in OnChoice, where a plug-in may keep the menu open; otherwise the button's number
 * becomes the dialog's result. The news menu runs this setup first, then fills the placeholder it
 * left with a text panel.
 */
#include "app/startmenu/skWizardDialog1.h"

#include "app/startmenu/StartMenuHost.h"
#include "uikit/bars/PictureFile.h"
#include "palettes/skBitmapButton.h"
#include "core/plugin/CustomEvents.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextBrowser>

namespace {

// Room kept right of and below the outermost button when the menu grows to hold it.
constexpr int kMenuMargin = 8;
// Where the program's name stands in the header band of its own picture, and its size.
constexpr QPoint kNameBaseline(24, 35);
constexpr int kNamePixels = 24;

// Serves both the click handlers and the search for the focused button on Enter. Close is left
// out, so it raises no plug-in event.
constexpr unsigned kChoiceButtons[] = {StartMenu::kAssist, StartMenu::kWizard, StartMenu::kSample, StartMenu::kOpen,
                                       StartMenu::kNew};

int ChoiceEvent(unsigned button)
{
    switch (button) {
    case StartMenu::kAssist: return 65; // OnWizardMenuAssist
    case StartMenu::kWizard: return 66;
    case StartMenu::kSample: return 67;
    case StartMenu::kOpen: return 68;
    default: return 69;                 // OnWizardMenuNew
    }
}

QString MenuPicture(const QString& programFolder, const QString& name)
{
    return PicturePath(programFolder, QStringLiteral("Bitmap\\MENU\\") + name);
}

} // namespace

skWizardDialog1::skWizardDialog1(IStartMenuHost& host, QWidget* parent)
    : skWizardDialog1(kTemplate, false, host, parent)
{
}

// Clicks are bound by control number here, before OnInitDialog puts the picture buttons in place
// of the template's controls.
skWizardDialog1::skWizardDialog1(unsigned templateId, bool newsMenu, IStartMenuHost& host, QWidget* parent)
    : CDialog(templateId, parent), m_host(host), m_buttons(StartMenu::DefaultButtons(newsMenu))
{
    setWindowFlag(Qt::FramelessWindowHint);
    // The template has no caption: untitled, the window system would name the menu after the
    // executable file.
    setWindowTitle(platform::ui::messageBoxCaption());
    for (unsigned button : kChoiceButtons)
        MapNotify(button, platform::ui::Notify::Clicked, [this, button] { OnChoice(button); });
    MapNotify(StartMenu::kClose, platform::ui::Notify::Clicked, [this] { EndDialog(StartMenu::kClosedResult); });
}

// The pointer leads into m_buttons and is null when no record has this control number, so callers
// must test it.
const StartMenuButton* skWizardDialog1::FindButton(unsigned control) const
{
    for (const StartMenuButton& b : m_buttons)
        if (b.control == control)
            return &b;
    return nullptr;
}

bool skWizardDialog1::OnInitDialog()
{
    CDialog::OnInitDialog();
    const QString folder = m_host.GetProgramFolder();
    // Read before the sizing and placing below, which both work from these records.
    StartMenu::ReadMenuFile(QDir(folder).filePath(QStringLiteral("Menu.ini")), m_buttons);

    m_background = LoadPictureFile(MenuPicture(folder, QStringLiteral("base.bmp")));
    if (m_background.isNull()) {
        // The program's own picture leaves its name to the program: an edition shows its own.
        m_background = LoadResourceBitmap(kBackgroundBitmap);
        m_shownName = m_host.GetAppName();
    }
    // The menu takes the picture's size, grown where a shown button would stand outside it.
    QRect area(QPoint(0, 0), m_background.isNull() ? size() : m_background.size());
    for (const StartMenuButton& b : m_buttons)
        if (b.shown)
            area = area.united(QRect(b.x, b.y, b.width, b.height).adjusted(0, 0, kMenuMargin, kMenuMargin));
    setFixedSize(area.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    for (const StartMenuButton& record : m_buttons)
        if (record.control != StartMenu::kNews)
            PlaceButton(record);
    return true;
}

void skWizardDialog1::PlaceButton(const StartMenuButton& record)
{
    auto* button = new skBitmapButtonEx(this);
    // The caption has to be read while the template's control still holds this number.
    button->setText(GetDlgItemText(record.control));
    // When the control cannot be replaced, the new button is dropped and the rest of the menu
    // still comes up.
    if (!ReplaceDlgItem(record.control, button)) {
        delete button;
        return;
    }
    // A hidden button still replaces its control, so the number keeps leading to a widget, but it
    // is parked outside the window with no size.
    if (!record.shown) {
        button->hide();
        button->setGeometry(-10, -10, 0, 0);
        return;
    }
    const QString folder = m_host.GetProgramFolder();
    const QString normal = MenuPicture(folder, record.picture + QStringLiteral("_1.bmp"));
    const QString pressed = MenuPicture(folder, record.picture + QStringLiteral("_3.bmp"));
    const QString hover = MenuPicture(folder, record.picture + QStringLiteral("_2.bmp"));
    // Pictures from the program folder win over the built-in bitmaps. The two sets are numbered
    // differently: file _2 is hover and _3 pressed, while bitmaps[1] is pressed and bitmaps[2]
    // hover. The normal picture is passed twice in both calls.
    if (!button->LoadImageFiles(normal, pressed, normal, hover))
        button->LoadBitmapSet(record.bitmaps[0], record.bitmaps[1], record.bitmaps[0], 0, record.bitmaps[2]);
    button->setGeometry(record.x, record.y, record.width, record.height);
}

void skWizardDialog1::OnChoice(unsigned button)
{
    if (ICustomEventSink* customizer = m_host.GetCustomizer()) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        // Preset to 0, so the menu closes unless a plug-in changes it. This differs from the event
        // before the menu, where Result tells whether a plug-in took over.
        record.Param7 = 0;
        customizer->RaiseEvent(record, ChoiceEvent(button));
        if (record.Param7 != 0)
            return; // a plug-in handled it: the menu stays
    }
    EndDialog(int(button));
}

void skWizardDialog1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        CDialog::keyPressEvent(event);
        return;
    }
    // Enter takes the same way as a click, through OnChoice, so plug-ins hear of it too.
    unsigned chosen = StartMenu::kNew;
    for (unsigned button : kChoiceButtons)
        if (QWidget* control = GetDlgItem(button); control && control->hasFocus())
            chosen = button;
    OnChoice(chosen);
}

void skWizardDialog1::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter painter(this);
    // The picture goes first because the name is written over it. The name is empty when the
    // picture came from the program folder.
    painter.drawImage(0, 0, m_background);
    if (m_shownName.isEmpty())
        return;
    QFont name = font();
    name.setPixelSize(kNamePixels);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(kNameBaseline, m_shownName);
}

// A drag anywhere on the menu moves it, as a drag of a caption would.
void skWizardDialog1::mousePressEvent(QMouseEvent* event)
{
    m_dragging = event->button() == Qt::LeftButton;
    // The grip point inside the window is kept: pressed at (500, 300) with the window at (400,
    // 250) it is (100, 50), so a pointer at (520, 310) moves the window to (420, 260).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    CDialog::mousePressEvent(event);
}

void skWizardDialog1::mouseMoveEvent(QMouseEvent* event)
{
    // The live button state is tested as well, so the drag ends on release without a release
    // handler.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    CDialog::mouseMoveEvent(event);
}

// --- the news menu ---

skWizardDialog1Rss::skWizardDialog1Rss(IStartMenuHost& host, QWidget* parent)
    : skWizardDialog1(kTemplate, true, host, parent)
{
    // The user service opens a page and leaves the menu standing; it is not a choice and does not
    // pass through OnChoice.
    MapNotify(StartMenu::kUser, platform::ui::Notify::Clicked, [this] { OnUserService(); });
}

bool skWizardDialog1Rss::OnInitDialog()
{
    skWizardDialog1::OnInitDialog();
    const StartMenuButton* news = FindButton(StartMenu::kNews);
    QWidget* placeholder = GetDlgItem(StartMenu::kNews);
    auto* panel = new QTextBrowser(this);
    panel->setOpenExternalLinks(false);
    panel->setFrameShape(QFrame::NoFrame);
    // If the panel cannot take the placeholder's place it is deleted and set to null, and the menu
    // goes on without news; each later use tests for that.
    if (!placeholder || !ReplaceDlgItem(StartMenu::kNews, panel)) {
        delete panel;
        panel = nullptr;
    }
    m_newsEnglish = Host().GetLocaleId() == 1033 ? 1 : 0;

    if (!Host().HasUserService())
        if (QWidget* user = GetDlgItem(StartMenu::kUser))
            user->hide();

    // A data folder named by no settings is stored as the one the program runs with. The
    // machine's settings are the installation's and stay read-only: it goes into the user's store.
    using platform::registry::Key;
    const auto machine = platform::registry::openMachineSection(u"Directories");
    const auto userValue = Key::open(platform::registry::Hive::CurrentUser,
                                     platform::registry::applicationKeyPath() + QStringLiteral("\\Directories"));
    // A missing key, a missing value and an empty string all count as not set. The folder is
    // written only when both stores lack it, so an existing setting is never overwritten.
    const bool machineSet = machine && !machine->readString(u"CommonDataDir").value_or(QString()).isEmpty();
    const bool userSet = userValue && !userValue->readString(u"CommonDataDir").value_or(QString()).isEmpty();
    if (!machineSet && !userSet)
        if (const auto user = platform::registry::createUserSection(u"Directories"))
            user->setString(u"CommonDataDir", QDir::toNativeSeparators(Host().GetCommonDataFolder()));

    QWidget* offline = GetDlgItem(StartMenu::kOfflineText);
    const QRect area = news ? QRect(news->x, news->y, news->width, news->height) : QRect();
    // The news needs the internet setting, a shown record and a working panel. With the internet
    // enabled but one of the others lacking, the panel is hidden and the offline text stays as the
    // template has it.
    if (Host().IsInternetEnabled() && news && news->shown && panel) {
        if (offline)
            offline->hide();
        m_newsProductKey = Host().GetProductKeyName();
        const QString page = QDir(Host().GetProgramFolder()).filePath(QStringLiteral("WebPage/news.html"));
        // The product key chooses the news; it is a settings name, never shown.
        if (QFileInfo::exists(page))
            panel->setSource(QUrl::fromLocalFile(page));
        else
            panel->setPlainText(QStringLiteral("お知らせはありません。"));
        panel->setGeometry(area);
        panel->show();
        panel->raise();
    } else {
        if (panel)
            panel->hide();
        if (offline && !Host().IsInternetEnabled()) {
            offline->setGeometry(area.translated(0, -1));
            SetDlgItemText(StartMenu::kOfflineText, QStringLiteral("インターネットに接続しない設定になっています。"));
            offline->show();
        }
    }
    // With an input method active, letters could go into a composition instead of arriving as the
    // key presses that keyPressEvent handles.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    return true;
}

void skWizardDialog1Rss::OnUserService()
{
    Host().OpenWebPage(QDir(Host().GetProgramFolder()).filePath(QStringLiteral("WebPage/ZIR.url")));
}

void skWizardDialog1Rss::keyPressEvent(QKeyEvent* event)
{
    // Combinations with Ctrl or Alt are not shortcuts of this menu and go to the base class. Shift
    // is not tested, so capital letters work too.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        skWizardDialog1::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_B: OnChoice(StartMenu::kAssist); return;
    case Qt::Key_N: OnChoice(StartMenu::kNew); return;
    case Qt::Key_O: OnChoice(StartMenu::kOpen); return;
    case Qt::Key_S: OnChoice(StartMenu::kSample); return;
    case Qt::Key_U: OnUserService(); return;
    case Qt::Key_W: OnChoice(StartMenu::kWizard); return;
    // Enter gets its meaning in the base class, so keys without a letter action must be passed on.
    default: skWizardDialog1::keyPressEvent(event);
    }
}
