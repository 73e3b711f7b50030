/*
 * Looks a text up by number in the current resource module and falls back to a built-in Japanese
 * table. The formatting functions go through the same lookup, so a module's own text for a number
 * must carry the same placeholders as the built-in one.
 */
#include "platform/ui/Strings.h"

#include "platform/ui/ResourceSource.h"

namespace platform::ui {

namespace {

QString frameworkString(unsigned id)
{
    switch (id) {
    case IDS_PRINT_START_FAILED: return QStringLiteral(u"印刷を開始できませんでした。");
    case IDS_COMMAND_FAILURE: return QStringLiteral(u"コマンドを実行できませんでした。");
    case IDS_PARSE_INT: return QStringLiteral(u"整数を入力してください。");
    case IDS_PARSE_REAL: return QStringLiteral(u"数字を入力してください。");
    case IDS_PARSE_INT_RANGE: return QStringLiteral(u"%1 から %2 までの整数を入力してください。");
    case IDS_PARSE_REAL_RANGE: return QStringLiteral(u"%1 から %2 までの数字を入力してください。");
    case IDS_PARSE_STRING_SIZE: return QStringLiteral(u"%1 文字以内で入力してください。");
    case IDS_PARSE_RADIO_BUTTON: return QStringLiteral(u"ボタンを選択してください。");
    case IDS_PARSE_BYTE: return QStringLiteral(u"0 から 255 までの整数を入力してください。");
    case IDS_PARSE_UINT: return QStringLiteral(u"0 以上の整数を入力してください。");
    default: return {};
    }
}

}  // namespace

QString LoadString(unsigned id)
{
    if (const ResourceSource* source = currentResourceSource()) {
        QString text = source->string(id);
        // An empty text counts as missing, so a module can't blank out a built-in text.
        if (!text.isEmpty())
            return text;
    }
    return frameworkString(id);
}

QString FormatString(unsigned id, const QString& arg1)
{
    return LoadString(id).replace(QStringLiteral("%1"), arg1);
}

QString FormatString(unsigned id, const QString& arg1, const QString& arg2)
{
    // With the built-in text of IDS_PARSE_INT_RANGE, "0" and "9" give "0 から 9 までの整数を入力してください。".
    return LoadString(id).replace(QStringLiteral("%1"), arg1).replace(QStringLiteral("%2"), arg2);
}

}  // namespace platform::ui
