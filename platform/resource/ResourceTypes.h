#pragma once
// Typed records of the resource library Res: what the window layer builds menus, shortcuts,
// dialogs, tool bars and pictures from. Every record is looked up by the program's number
// through platform::resource::ResourceLibrary (ResourceLibrary.h).

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::resource {

using ResourceId = std::uint32_t;

// ---------------------------------------------------------------------------------------------
// Menus

enum MenuItemFlag : std::uint32_t {
    MenuSeparator = 0x0001,  // a separator line: no text, no command
    MenuPopup = 0x0002,      // opens a submenu: `children` holds its entries, no command
    MenuChecked = 0x0004,    // starts with a check mark
    MenuGrayed = 0x0008,     // shown grayed and not selectable
    MenuDisabled = 0x0010,   // not selectable, shown normally
    MenuBreak = 0x0020,      // starts a new column (a new line in a menu bar)
    MenuBarBreak = 0x0040,   // starts a new column with a dividing line
};

struct MenuItem {
    // The text as the resource holds it: '&' before the mnemonic letter ("&&" is a literal '&'),
    // then optionally a tab and the key text ("元に戻す(&U)\tCtrl+Z").
    QString text;
    std::uint32_t command = 0;  // 0 for separators and popups
    std::uint32_t flags = 0;    // MenuItemFlag bits
    std::vector<MenuItem> children;

    bool isSeparator() const { return flags & MenuSeparator; }
    bool isPopup() const { return flags & MenuPopup; }
    bool isChecked() const { return flags & MenuChecked; }
    bool isGrayed() const { return flags & MenuGrayed; }
    bool isDisabled() const { return flags & (MenuGrayed | MenuDisabled); }

    // The part before the tab ("元に戻す(&U)") and the key text after it ("Ctrl+Z", or empty).
    QString label() const { return text.section(QLatin1Char('\t'), 0, 0); }
    QString keyText() const
    {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        return tab < 0 ? QString() : text.mid(tab + 1);
    }
    // The mnemonic letter (upper-cased), or a null QChar when the label has none.
    QChar mnemonic() const
    {
        const QString l = label();
        for (qsizetype i = 0; i + 1 < l.size(); ++i) {
            if (l[i] != QLatin1Char('&'))
                continue;
            if (l[i + 1] != QLatin1Char('&'))
                return l[i + 1].toUpper();
            ++i;  // "&&" is a literal ampersand
        }
        return {};
    }
};

// A menu resource: a menu bar's top-level entries, or a context menu (usually one popup whose
// children are the entries shown).
struct Menu {
    ResourceId id = 0;
    std::vector<MenuItem> items;
};

// ---------------------------------------------------------------------------------------------
// Accelerator tables

struct Accelerator {
    Qt::Key key = Qt::Key_unknown;                      // Qt::Key_Z, Qt::Key_Insert, Qt::Key_F5...
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // Control, Shift, Alt
    std::uint32_t command = 0;
};

struct AcceleratorTable {
    ResourceId id = 0;
    std::vector<Accelerator> entries;  // in resource order; one key may appear only once

    // The command bound to the key, or 0.
    std::uint32_t commandFor(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        for (const Accelerator& a : entries)
            if (a.key == key && a.modifiers == modifiers)
                return a.command;
        return 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Dialog templates

// Window and dialog style bits, with the values that dialog templates carry.
namespace style {
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Disabled = 0x08000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t Border = 0x00800000;
constexpr std::uint32_t VScroll = 0x00200000;
constexpr std::uint32_t HScroll = 0x00100000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t Group = 0x00020000;
constexpr std::uint32_t TabStop = 0x00010000;
// dialog styles
constexpr std::uint32_t DsSetFont = 0x0040;
constexpr std::uint32_t DsModalFrame = 0x0080;
constexpr std::uint32_t DsControl = 0x0400;
constexpr std::uint32_t DsCenter = 0x0800;
// edit styles
constexpr std::uint32_t EsCenter = 0x0001;
constexpr std::uint32_t EsRight = 0x0002;
constexpr std::uint32_t EsMultiline = 0x0004;
constexpr std::uint32_t EsPassword = 0x0020;
constexpr std::uint32_t EsAutoHScroll = 0x0080;
constexpr std::uint32_t EsReadOnly = 0x0800;
constexpr std::uint32_t EsWantReturn = 0x1000;
constexpr std::uint32_t EsNumber = 0x2000;
// combo box styles (the low two bits are the kind)
constexpr std::uint32_t CbsSimple = 0x0001;
constexpr std::uint32_t CbsDropDown = 0x0002;
constexpr std::uint32_t CbsDropDownList = 0x0003;
constexpr std::uint32_t CbsSort = 0x0100;
// list box styles
constexpr std::uint32_t LbsNotify = 0x0001;
constexpr std::uint32_t LbsSort = 0x0002;
constexpr std::uint32_t LbsMultipleSel = 0x0008;
constexpr std::uint32_t LbsExtendedSel = 0x0800;
// extended styles
constexpr std::uint32_t ExClientEdge = 0x00000200;
constexpr std::uint32_t ExStaticEdge = 0x00020000;
constexpr std::uint32_t ExToolWindow = 0x00000080;
constexpr std::uint32_t ExControlParent = 0x00010000;
}  // namespace style

// The kinds of control a template can hold. Custom names its window class in
// DialogControl::className (a class registered by the program).
enum class ControlKind : std::uint8_t {
    PushButton,
    DefPushButton,
    CheckBox,         // manual check box
    AutoCheckBox,
    Auto3State,
    RadioButton,      // manual radio button
    AutoRadioButton,
    GroupBox,
    Edit,
    LText,            // static text, left aligned
    CText,            // static text, centred
    RText,            // static text, right aligned
    Picture,          // static picture or frame (icon, bitmap, etched frame)
    ComboBox,
    ListBox,
    ScrollBar,
    ListView,
    TreeView,
    Tab,
    Slider,
    Spin,
    Progress,
    DateTime,
    RichEdit,
    Custom,
};

struct DialogControl {
    ControlKind kind = ControlKind::Custom;
    QString className;  // for Custom; empty otherwise
    std::uint32_t id = 0;  // control number; 0xFFFF for statics the code never reaches
    QString text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint32_t style = 0;    // window and class style bits (style::Visible|style::TabStop|...)
    std::uint32_t exStyle = 0;
};

struct DialogTemplate {
    ResourceId id = 0;
    QString caption;              // empty when the template has none
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    QString fontName;             // "ＭＳ Ｐゴシック" unless the template names another
    int pointSize = 9;
    std::uint32_t style = 0;      // style bits; style::Child for child templates
    std::uint32_t exStyle = 0;
    bool child = false;           // made for a child window: palette, dialog bar, page, file-dialog extension
    std::vector<DialogControl> controls;

    const DialogControl* control(std::uint32_t controlId) const
    {
        for (const DialogControl& c : controls)
            if (c.id == controlId)
                return &c;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// Tool bars and pictures

struct Toolbar {
    ResourceId id = 0;          // the bitmap of the same number holds the button faces
    QSize buttonSize;           // pixels
    std::vector<std::uint32_t> commands;  // 0 marks a separator
};

enum class PictureKind : std::uint8_t { Bitmap, Icon, Cursor };

struct Picture {
    PictureKind kind = PictureKind::Bitmap;
    ResourceId id = 0;
    QByteArray bytes;   // the image file as stored (BMP, PNG, ICO or CUR)
    QPoint hotspot;     // cursors: the hot spot in pixels
};

// ---------------------------------------------------------------------------------------------
// Version facts

struct VersionInfo {
    std::uint16_t fileVersion[4] = {0, 0, 0, 0};
    std::uint16_t productVersion[4] = {0, 0, 0, 0};
    std::vector<std::pair<QString, QString>> strings;  // "ProductName" -> "Tessaro", in order

    QString value(const QString& name) const
    {
        for (const auto& [k, v] : strings)
            if (k == name)
                return v;
        return {};
    }
};

}  // namespace platform::resource
