// The check of dialog templates as a user sees them on the X display: built with the program's
// fonts, each shown control lies inside its dialog and clear of its neighbours, and its text fits
// the rectangle the widget style draws it in.
// The main program's resource library and the companions' own resources use it alike.
#pragma once

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/DialogBuilder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>

namespace templatefit {

using platform::resource::ControlKind;
using platform::resource::DialogTemplate;
using platform::ui::BuiltControl;

inline bool IsLabel(ControlKind kind)
{
    return kind == ControlKind::LText || kind == ControlKind::CText || kind == ControlKind::RText;
}

// A line as wide as the screen shows it: its advance, or its ink where a glyph reaches past that.
inline int LineWidth(const QFontMetrics& metrics, const QString& line)
{
    return std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).right() + 1);
}

// Why `text`, drawn into `room` with `flags` as the style draws it, is cut there, or empty. Qt
// clips text to that rectangle: a word wider than a wrapping static runs out of it, so "mm" in too
// narrow a static shows as "mn".
inline QString Cut(const QFontMetrics& metrics, const QRect& room, int flags, const QString& text)
{
    QSize needed = metrics.boundingRect(room, flags, text).size();
    if (!(flags & Qt::TextWordWrap)) {
        needed.setWidth(0);
        const QString shown = flags & Qt::TextShowMnemonic ? platform::ui::stripMnemonic(text) : text;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            needed.setWidth(std::max(needed.width(), LineWidth(metrics, line)));
    }
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("text needs %1x%2 in %3x%4")
        .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height());
}

// A button's text in the rectangle its style leaves it beside the frame or the check glyph.
inline QString ButtonCut(QAbstractButton* button, QStyle::SubElement contents, int alignment)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return Cut(button->fontMetrics(), room, alignment | Qt::TextShowMnemonic, button->text());
}

// A group box's title lies whole inside the box, its frame line showing past it on the right as on
// the left.
inline QString TitleCut(QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = title.right() + 1 + title.left();
    if (needed <= box->width() && title.bottom() < box->height())
        return {};
    return QStringLiteral("title needs %1 of %2").arg(needed).arg(box->width());
}

// Why a control's text does not fit it, or empty. Statics wrap: a multi-line static is whole when
// its height holds the lines and no word is wider than the static.
inline QString TextFault(const BuiltControl& c, const QString& text)
{
    if (platform::ui::stripMnemonic(text).trimmed().isEmpty())
        return {};
    if (auto* label = qobject_cast<QLabel*>(c.widget); label && IsLabel(c.kind)) {
        const int wrap = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        const int mnemonic = label->buddy() ? int(Qt::TextShowMnemonic) : 0;
        return Cut(label->fontMetrics(), label->contentsRect(), int(label->alignment()) | wrap | mnemonic,
                   label->text());
    }
    if (auto* push = qobject_cast<QPushButton*>(c.widget))
        return ButtonCut(push, QStyle::SE_PushButtonContents, Qt::AlignCenter);
    if (auto* check = qobject_cast<QCheckBox*>(c.widget))
        return ButtonCut(check, QStyle::SE_CheckBoxContents, Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* radio = qobject_cast<QRadioButton*>(c.widget))
        return ButtonCut(radio, QStyle::SE_RadioButtonContents, Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* box = qobject_cast<QGroupBox*>(c.widget))
        return TitleCut(box);
    return {};
}

// Whether a control may cover another: group boxes drawn around others and plain pictures
// (the bands palettes lay their buttons on) always; tab controls, framed pictures and empty
// bordered statics when they frame the other whole. A framed picture is a preview: over part of
// another control it hides that part.
inline bool MayCover(const platform::resource::DialogControl& control, const QRect& at, const QRect& other)
{
    namespace st = platform::resource::style;
    const bool framed = (control.exStyle & (st::ExStaticEdge | st::ExClientEdge)) || (control.style & st::Border);
    if (control.kind == ControlKind::GroupBox || (control.kind == ControlKind::Picture && !framed))
        return true;
    const bool frame = control.kind == ControlKind::Tab || control.kind == ControlKind::Picture ||
                       (IsLabel(control.kind) && control.text.isEmpty() && (control.style & platform::resource::style::Border));
    return frame && at.contains(other);
}

// Every fault of one dialog, one line each; pictures come from module (the current resource
// source when null). A dialog that cannot be built is a fault too.
inline QStringList DialogFaults(const DialogTemplate& dialog, const platform::ui::ResourceSource* module = nullptr)
{
    QStringList faults;
    QWidget host;
    platform::ui::DialogLayout layout;
    QString error;
    if (!platform::ui::buildDialog(dialog, &host, layout, &error, module))
        return {QStringLiteral("dialog %1 cannot be built: %2").arg(dialog.id).arg(error)};
    host.resize(layout.size);
    host.show();
    const QRect inside(QPoint(0, 0), layout.size);
    const auto where = [&](size_t i) {
        return QStringLiteral("dialog %1 control %2 \"%3\"")
            .arg(dialog.id)
            .arg(int(layout.controls[i].id) == 0xFFFF ? -1 : int(layout.controls[i].id))
            .arg(dialog.controls[i].text);
    };
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        const BuiltControl& c = layout.controls[i];
        if (!(dialog.controls[i].style & platform::resource::style::Visible))
            continue;
        const QRect r = c.widget->geometry();
        if (!inside.contains(r))
            faults << where(i) + QStringLiteral(" at %1,%2 %3x%4 is cut by its dialog of %5x%6")
                                     .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                     .arg(inside.width()).arg(inside.height());
        if (const QString fault = TextFault(c, dialog.controls[i].text); !fault.isEmpty())
            faults << where(i) + QStringLiteral(" of %1x%2: %3").arg(r.width()).arg(r.height()).arg(fault);
        for (size_t j = i + 1; j < layout.controls.size(); ++j) {
            const QRect o = layout.controls[j].widget->geometry();
            if (MayCover(dialog.controls[i], r, o) || MayCover(dialog.controls[j], o, r) ||
                !(dialog.controls[j].style & platform::resource::style::Visible))
                continue;
            // Controls at one place are alternatives the dialog shows one at a time.
            if (o == r)
                continue;
            if (r.intersects(o))
                faults << where(i) + QStringLiteral(" overlaps ") + where(j);
        }
    }
    return faults;
}

// Every fault of the library's dialogs.
inline QStringList TemplateFaults(const platform::resource::ResourceLibrary& library,
                                  const platform::ui::ResourceSource* module = nullptr)
{
    QStringList faults;
    for (const platform::resource::ResourceId id : library.dialogIds()) {
        if (const DialogTemplate* found = library.dialog(id))
            faults << DialogFaults(*found, module);
        else
            faults << QStringLiteral("dialog %1 cannot be read").arg(id);
    }
    return faults;
}

} // namespace templatefit
