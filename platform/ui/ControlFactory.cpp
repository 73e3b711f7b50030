/*
 * Builds the Qt widget for one control of a dialog template. Custom controls go to a factory
 * looked up by class name, and the other kinds go to makeBuiltIn, which picks a widget class and
 * translates the style bits into its properties. Either way createControl then stores number,
 * style and kind on the widget as dynamic properties, from which controlStyle and controlKind read
 * them back. A custom class has to be registered before a template that uses it is built.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/SortedItems.h"
#include "platform/ui/SpinButton.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

namespace platform::ui {

namespace {

using resource::ControlKind;
namespace st = resource::style;

// Built at first use, so a registration made while static objects are still being constructed
// finds the table ready.
QHash<QString, ControlFactory>& registry()
{
    static QHash<QString, ControlFactory> classes;
    return classes;
}

// A check box or radio button that the program checks itself: clicking only notifies.
template <typename Base>
class ManualButton : public Base {
public:
    using Base::Base;

protected:
    // A click calls this to move to the next state. Left empty, it keeps the state as it is while
    // clicked() is still emitted.
    void nextCheckState() override {}
};

// Button styles beyond the kind.
constexpr unsigned BS_PUSHLIKE = 0x1000;
// Static styles: the low five bits are the kind of picture or frame.
constexpr unsigned SS_TYPEMASK = 0x1F;
// Values of the masked field, not flags: 0x0E and 0x03 share a bit, so compare them with == after
// masking.
constexpr unsigned SS_ICON = 0x03;
constexpr unsigned SS_BLACKRECT = 0x04;
constexpr unsigned SS_GRAYRECT = 0x05;
constexpr unsigned SS_WHITERECT = 0x06;
constexpr unsigned SS_BLACKFRAME = 0x07;
constexpr unsigned SS_GRAYFRAME = 0x08;
constexpr unsigned SS_WHITEFRAME = 0x09;
constexpr unsigned SS_BITMAP = 0x0E;
constexpr unsigned SS_ETCHEDHORZ = 0x10;
constexpr unsigned SS_ETCHEDVERT = 0x11;
constexpr unsigned SS_ETCHEDFRAME = 0x12;
// Lies outside SS_TYPEMASK and is tested as a flag of its own.
constexpr unsigned SS_CENTERIMAGE = 0x200;
// Other kinds' styles.
constexpr unsigned SBS_VERT = 0x1;
// The two low bits hold the view as a value, while LVS_SINGLESEL and LVS_NOCOLUMNHEADER are
// separate flags.
constexpr unsigned LVS_TYPEMASK = 0x3;
constexpr unsigned LVS_REPORT = 0x1;
constexpr unsigned LVS_SINGLESEL = 0x4;
constexpr unsigned LVS_NOCOLUMNHEADER = 0x4000;
constexpr unsigned TBS_VERT = 0x2;
constexpr unsigned TBS_NOTICKS = 0x10;
constexpr unsigned PBS_VERTICAL = 0x4;
constexpr unsigned DTS_UPDOWN = 0x1;
// Includes the DTS_UPDOWN bit, so a test for it must compare both bits.
constexpr unsigned DTS_TIMEFORMAT = 0x9;

QWidget* makeButton(const resource::DialogControl& c, QWidget* parent)
{
    const QString text = c.text;
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(text, parent);
        // Inside a QDialog a push button is auto-default unless told otherwise, and with the focus
        // it would take Enter from the template's default button.
        b->setAutoDefault(false);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        return b;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::Auto3State: {
        // Decided before the kind, so a control of a check box kind may be a QPushButton; cast to
        // QCheckBox only with a check.
        if (c.style & BS_PUSHLIKE) {
            auto* b = new QPushButton(text, parent);
            b->setCheckable(true);
            return b;
        }
        // Only the plain kind leaves checking to the program; the two auto kinds change their
        // state on a click.
        QCheckBox* b = c.kind == ControlKind::CheckBox ? new ManualButton<QCheckBox>(text, parent)
                                                       : new QCheckBox(text, parent);
        b->setTristate(c.kind == ControlKind::Auto3State);
        return b;
    }
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
        QRadioButton* b = c.kind == ControlKind::RadioButton ? new ManualButton<QRadioButton>(text, parent)
                                                             : new QRadioButton(text, parent);
        // Exclusivity comes from the template's groups (the dialog builder).
        b->setAutoExclusive(false);
        return b;
    }
    // From makeBuiltIn only GroupBox gets here. Its title is stripped first, so "&Options" shows
    // as "Options" and makes no shortcut.
    default:
        return new QGroupBox(stripMnemonic(text), parent);
    }
}

QWidget* makeEdit(const resource::DialogControl& c, QWidget* parent)
{
    const bool readOnly = c.style & st::EsReadOnly;
    // A rich edit takes several lines whatever its style says, so the alignment, password and
    // number styles below apply to single-line edits alone.
    if (c.kind == ControlKind::RichEdit || (c.style & st::EsMultiline)) {
        if (c.kind == ControlKind::RichEdit) {
            auto* e = new QTextEdit(parent);
            // Pasted or dropped text loses its formatting.
            e->setAcceptRichText(false);
            e->setReadOnly(readOnly);
            e->setPlainText(c.text);
            return e;
        }
        auto* e = new QPlainTextEdit(c.text, parent);
        e->setReadOnly(readOnly);
        // Tab moves on to the next control instead of being typed into the text.
        e->setTabChangesFocus(true);
        // Without horizontal scrolling a multi-line edit wraps its lines.
        const bool wraps = !(c.style & (st::EsAutoHScroll | st::HScroll));
        e->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        return e;
    }
    auto* e = new QLineEdit(c.text, parent);
    e->setReadOnly(readOnly);
    if (c.style & st::EsPassword)
        e->setEchoMode(QLineEdit::Password);
    // Typing is held to digits with no limit on length or value: "007" and an empty field pass,
    // "-7" does not. The edit owns the validator.
    if (c.style & st::EsNumber)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // Right alignment wins when both bits are set.
    if (c.style & st::EsRight)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (c.style & st::EsCenter)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return e;
}

QWidget* makeText(const resource::DialogControl& c, QWidget* parent)
{
    auto* label = new QLabel(c.text, parent);
    // By default QLabel guesses whether its text is rich, and a caption that looks like markup
    // would be rendered instead of shown.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (c.kind == ControlKind::CText   ? Qt::AlignHCenter
                                        : c.kind == ControlKind::RText ? Qt::AlignRight
                                                                       : Qt::AlignLeft));
    return label;
}

// The picture number that an icon or bitmap static names: "#617" or "617".
resource::ResourceId pictureNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    // Text that is not an unsigned number, empty text included, gives 0.
    bool ok = false;
    const unsigned n = t.toUInt(&ok);
    return ok ? n : 0;
}

QWidget* makePicture(const resource::DialogControl& c, QWidget* parent, const ResourceSource* source)
{
    const unsigned type = c.style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP) {
        auto* label = new QLabel(parent);
        const auto kind = type == SS_ICON ? resource::PictureKind::Icon : resource::PictureKind::Bitmap;
        // With no source, no such picture or bytes that do not decode, the label stays without a
        // picture but is still returned, so the control keeps its place.
        if (source)
            if (const resource::Picture* picture = source->picture(kind, pictureNumber(c.text))) {
                QPixmap pixmap;
                if (pixmap.loadFromData(picture->bytes))
                    label->setPixmap(pixmap);
            }
        label->setAlignment((c.style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    auto* frame = new QFrame(parent);
    switch (type) {
    case SS_ETCHEDHORZ: frame->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case SS_ETCHEDVERT: frame->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
    case SS_ETCHEDFRAME: frame->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    // The three shades draw the same plain box, since no colour is set here.
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: frame->setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
        frame->setAutoFillBackground(true);
        // palette() gives a copy to work on, so the new colour counts only once setPalette has put
        // it back; the fill itself needs autoFillBackground.
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
        frame->setPalette(p);
        break;
    }
    default: break;  // an owner-drawn or empty static: the program paints it
    }
    return frame;
}

QWidget* makeListView(const resource::DialogControl& c, QWidget* parent)
{
    // Of the two-bit view values, 1 becomes a tree with columns, 0 an icon list, and 2 and 3 the
    // plain list below.
    if ((c.style & LVS_TYPEMASK) == LVS_REPORT) {
        auto* tree = new QTreeWidget(parent);
        tree->setRootIsDecorated(false);
        // Lets the view take one row's height for all of them, which holds only while rows are
        // equally tall.
        tree->setUniformRowHeights(true);
        // A new QTreeWidget has one column; this one starts with none, so columns must be added
        // before items can show text.
        tree->setColumnCount(0);
        tree->header()->setVisible(!(c.style & LVS_NOCOLUMNHEADER));
        tree->setSelectionMode((c.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
        return tree;
    }
    auto* list = new QListWidget(parent);
    list->setViewMode((c.style & LVS_TYPEMASK) == 0 ? QListView::IconMode : QListView::ListMode);
    list->setSelectionMode((c.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
    return list;
}

// Gives null only when no case returns a widget. createControl sends Custom elsewhere and uses the
// result unchecked, so a new ControlKind needs a case here.
QWidget* makeBuiltIn(const resource::DialogControl& c, QWidget* parent, const ResourceSource* module)
{
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::Auto3State:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
    case ControlKind::GroupBox: return makeButton(c, parent);
    case ControlKind::Edit:
    case ControlKind::RichEdit: return makeEdit(c, parent);
    case ControlKind::LText:
    case ControlKind::CText:
    case ControlKind::RText: return makeText(c, parent);
    case ControlKind::Picture: return makePicture(c, parent, module);
    case ControlKind::ComboBox: {
        auto* combo = new ComboBox(parent);
        // The two low bits are compared as one value: every type but the drop-down list lets the
        // user type.
        combo->setEditable((c.style & 0x3) != st::CbsDropDownList);
        if (c.style & st::CbsSort)
            keepSorted(combo);
        // Otherwise Enter in an editable box would add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (combo->isEditable())
            combo->setEditText(c.text);
        return combo;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        if (c.style & st::LbsSort)
            keepSorted(list);
        // Extended selection wins when the style has both bits.
        list->setSelectionMode((c.style & st::LbsExtendedSel)   ? QAbstractItemView::ExtendedSelection
                               : (c.style & st::LbsMultipleSel) ? QAbstractItemView::MultiSelection
                                                                : QAbstractItemView::SingleSelection);
        return list;
    }
    case ControlKind::ScrollBar:
        return new QScrollBar((c.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case ControlKind::ListView: return makeListView(c, parent);
    case ControlKind::TreeView: {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        return tree;
    }
    case ControlKind::Tab: {
        auto* tabs = new QTabBar(parent);
        tabs->setExpanding(false);
        return tabs;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider((c.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setTickPosition((c.style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        return slider;
    }
    // Only the low eight bits are passed on: style 0x50000036 arrives as 0x36.
    case ControlKind::Spin: return new SpinButton(c.style & 0xFF, parent);
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setOrientation((c.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        bar->setTextVisible(false);
        // A new QProgressBar has no valid value yet; range and value together make it start as an
        // empty bar at 0 of 100.
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    case ControlKind::DateTime: {
        // Both bits of 0x9 must be set. A bare bit test would take style 0x1, a date with arrows,
        // for a time. The cast gives the two branches a common type.
        QDateTimeEdit* edit = (c.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT
                                  ? static_cast<QDateTimeEdit*>(new QTimeEdit(parent))
                                  : new QDateEdit(parent);
        // Style 0x0 gets a calendar, 0x1 keeps the arrows, and 0x9 is a time and has no calendar.
        edit->setCalendarPopup(!(c.style & DTS_UPDOWN) && (c.style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT);
        return edit;
    }
    case ControlKind::Custom: break;
    }
    return nullptr;
}

}  // namespace

// Names are compared without regard to case and the first registration stays: after "MyGrid",
// "MYGRID" returns false and its factory is dropped. To replace a factory, unregister the name
// first.
bool registerControlClass(const QString& className, ControlFactory factory)
{
    const QString key = className.toLower();
    if (registry().contains(key))
        return false;
    registry().insert(key, std::move(factory));
    return true;
}

// Folds the name as registration does; an unknown name changes nothing, and widgets already built
// stay.
void unregisterControlClass(const QString& className)
{
    registry().remove(className.toLower());
}

// Null means a custom class that is not registered or whose factory returned null, so callers must
// check for it. A null module means the current resource source, which matters only to the
// built-in kinds.
QWidget* createControl(const resource::DialogControl& control, QWidget* parent, const ResourceSource* module)
{
    QWidget* widget = nullptr;
    if (control.kind == ControlKind::Custom) {
        const auto it = registry().constFind(control.className.toLower());
        if (it == registry().constEnd())
            return nullptr;
        widget = (*it)(control, parent);
        if (!widget)
            return nullptr;
    } else {
        widget = makeBuiltIn(control, parent, module ? module : currentResourceSource());
    }
    // Set on custom widgets as well, so that controlStyle and controlKind work alike on both
    // sorts.
    widget->setProperty("tessaroControlId", control.id);
    widget->setProperty("tessaroStyle", control.style);
    widget->setProperty("tessaroKind", int(control.kind));
    widget->setEnabled(!(control.style & st::Disabled));
    // An explicit false keeps the control hidden when its dialog is shown; a child never told so
    // would appear with it.
    widget->setVisible(control.style & st::Visible);
    return widget;
}

// Gives 0 both for null and for a widget without the property, which cannot be told from a style
// of 0.
unsigned controlStyle(const QWidget* control)
{
    return control ? control->property("tessaroStyle").toUInt() : 0;
}

// Null gives Custom, but a widget without the property gives the kind whose value is 0.
resource::ControlKind controlKind(const QWidget* control)
{
    return control ? resource::ControlKind(control->property("tessaroKind").toInt()) : ControlKind::Custom;
}

QString stripMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the character after it: "&File" gives "File" and "A && B"
        // gives "A & B". A lone mark at the end has nothing after it and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out.append(text[i]);
    }
    return out;
}

}  // namespace platform::ui
