// Message boxes of the property window, from Res strings by number with the window's caption.
// Tests install a sink in place of the box.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

inline constexpr char16_t kPropMessageCaption[] = u"DozaZuraRor";

void ShowPropMessage(int stringId, QMessageBox::Icon icon, const QString& caption = QString::fromUtf16(kPropMessageCaption));
// A text of the window's own (engine errors): string number 0 in the sink.
void ShowPropText(const QString& text, QMessageBox::Icon icon, const QString& caption = QString());

// Replaces the message box (null puts it back); answers the previous sink.
using PropMessageSink =
    std::function<void(int stringId, const QString& text, QMessageBox::Icon icon, const QString& caption)>;
PropMessageSink SetPropMessageSink(PropMessageSink sink);
