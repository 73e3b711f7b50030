// The check of dialog templates as a user sees them on the X display: built with the program's
// fonts, each shown control lies inside its dialog and clear of its neighbours, and its text fits it.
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
#include <QWidget>

#include <algorithm>

namespace templatefit {

using platform::resource::ControlKind;
using platform::resource::DialogTemplate;
using platform::ui::BuiltControl;

// Room a push button keeps around its text for its frame and focus rectangle.
constexpr int kButtonPadding = 6;

inline bool IsLabel(ControlKind kind)
{
    return kind == ControlKind::LText || kind == ControlKind::CText || kind == ControlKind::RText;
}

inline bool IsButton(ControlKind kind)
{
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

inline QString Shown(const QString& text)
{
    return platform::ui::stripMnemonic(text);
}

// Why a control's text does not fit it, or empty.
inline QString TextFault(const BuiltControl& c, const QString& text)
{
    const QRect r = c.widget->geometry();
    const QFontMetrics metrics = c.widget->fontMetrics();
    const QString shown = Shown(text);
    if (shown.trimmed().isEmpty())
        return {};
    if (IsLabel(c.kind)) {
        const auto* label = qobject_cast<QLabel*>(c.widget);
        const int needed = label && label->wordWrap()
                               ? metrics.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, shown).height()
                               : metrics.height();
        const int widest = label && label->wordWrap() ? 0 : metrics.horizontalAdvance(shown);
        if (needed > r.height() || widest > r.width())
            return QStringLiteral("text needs %1 x %2").arg(widest).arg(needed);
        return {};
    }
    if (IsButton(c.kind)) {
        int width = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line));
        if (width + kButtonPadding > r.width() || metrics.height() > r.height())
            return QStringLiteral("text needs %1 x %2").arg(width + kButtonPadding).arg(metrics.height());
        return {};
    }
    if (auto* check = qobject_cast<QAbstractButton*>(c.widget); check && (qobject_cast<QCheckBox*>(check) ||
                                                                         qobject_cast<QRadioButton*>(check))) {
        const QSize hint = check->sizeHint();
        if (hint.width() > r.width() || metrics.height() > r.height())
            return QStringLiteral("needs %1 x %2").arg(hint.width()).arg(metrics.height());
        return {};
    }
    if (c.kind == ControlKind::GroupBox) {
        const int width = metrics.horizontalAdvance(shown) + 2 * metrics.averageCharWidth();
        if (width > r.width())
            return QStringLiteral("title needs %1").arg(width);
    }
    return {};
}

// Whether a control may cover another: group boxes drawn around others and pictures under them
// always; tab controls and empty bordered statics when they frame the other whole.
inline bool MayCover(const platform::resource::DialogControl& control, const QRect& at, const QRect& other)
{
    if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Picture)
        return true;
    const bool frame = control.kind == ControlKind::Tab ||
                       (IsLabel(control.kind) && control.text.isEmpty() && (control.style & platform::resource::style::Border));
    return frame && at.contains(other);
}

// Every fault of the library's dialogs, one line each; pictures come from module (the current
// resource source when null). A dialog that cannot be built is a fault too.
inline QStringList TemplateFaults(const platform::resource::ResourceLibrary& library,
                                  const platform::ui::ResourceSource* module = nullptr)
{
    QStringList faults;
    for (const platform::resource::ResourceId id : library.dialogIds()) {
        const DialogTemplate* found = library.dialog(id);
        QWidget host;
        platform::ui::DialogLayout layout;
        QString error;
        if (!found || !platform::ui::buildDialog(*found, &host, layout, &error, module)) {
            faults << QStringLiteral("dialog %1 cannot be built: %2").arg(id).arg(error);
            continue;
        }
        host.resize(layout.size);
        host.show();
        const QRect inside(QPoint(0, 0), layout.size);
        const auto where = [&](size_t i) {
            return QStringLiteral("dialog %1 control %2 \"%3\"")
                .arg(id)
                .arg(int(layout.controls[i].id) == 0xFFFF ? -1 : int(layout.controls[i].id))
                .arg(found->controls[i].text);
        };
        for (size_t i = 0; i < layout.controls.size(); ++i) {
            const BuiltControl& c = layout.controls[i];
            if (!(found->controls[i].style & platform::resource::style::Visible))
                continue;
            const QRect r = c.widget->geometry();
            if (!inside.contains(r))
                faults << where(i) + QStringLiteral(" at %1,%2 %3x%4 is cut by its dialog of %5x%6")
                                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                         .arg(inside.width()).arg(inside.height());
            if (const QString fault = TextFault(c, found->controls[i].text); !fault.isEmpty())
                faults << where(i) + QStringLiteral(" of %1x%2: %3").arg(r.width()).arg(r.height()).arg(fault);
            for (size_t j = i + 1; j < layout.controls.size(); ++j) {
                const BuiltControl& other = layout.controls[j];
                const QRect o = other.widget->geometry();
                if (MayCover(found->controls[i], r, o) || MayCover(found->controls[j], o, r) ||
                    !(found->controls[j].style & platform::resource::style::Visible))
                    continue;
                // Controls at one place are alternatives the dialog shows one at a time.
                if (o == r)
                    continue;
                if (r.intersects(o))
                    faults << where(i) + QStringLiteral(" overlaps ") + where(j);
            }
        }
    }
    return faults;
}

} // namespace templatefit
