// The document's messages: texts by string number with "%s" filled in, shown
// through the document host. The last message is kept, so that a caller that
// ran without a host (or a test) can tell what was said.
#pragma once

#include <QString>

namespace DocumentMessages {

enum Id : unsigned {
    CannotCreateFile = 36359,   // "ファイル '%s' を作成することができません。"
    FileInUseReadOnly = 36365,  // "ファイル '%s' は使用中です。\n読み取り専用で開きます。"
    FileOpenOrReadOnly = 36368, // "ファイル '%s' はすでに開かれているか、..."
    DefaultFontFace = 37102,    // "ＭＳ Ｐゴシック"
    ReadOnlySuffix = 38208,     // " [読み取り専用]"
    SaveFailed = 38367,         // "ファイルの保存に失敗しました。"
    LoadFailed = 38388,         // "ファイルの読み込みに失敗しました。"
    FrameFileFailed = 38391,    // "図面枠ファイルの作成に失敗しました"
    NotFrameFile = 38420,       // "このファイルは図面枠ファイルではありません"
    NewerVersion = 38483,       // "現在使用中のプログラムより、新しいバージョンのプログラムで..."
};

// The string's text with "%s" replaced by the argument.
QString Text(unsigned id, const QString& argument = {});
// Shows the text of a string with the exclamation icon.
void Report(unsigned id, const QString& argument = {});
// Shows a text of the program's own (with the exclamation icon).
void ReportText(const QString& text);
// Shows a string's text without an icon.
void Inform(unsigned id, const QString& argument = {});

// A text of the document's own, in the program's language.
QString Tr(const char* text);

// The text of the last message shown; empty when none since the last Clear.
QString Last();
void Clear();

} // namespace DocumentMessages
