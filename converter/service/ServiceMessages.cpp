/*
 * Supplies the Japanese texts for login status codes and tests mail addresses, passwords and item
 * fields. Each check runs its tests in a fixed order, stops at the first failure, writes that
 * failure's text and gives false; on success the caller's message is left untouched. Item fields
 * share one check driven by a rule per field, while addresses and passwords have their tests
 * written out.
 */
#include "converter/service/ServiceMessages.h"

#include "platform/text/CodePage.h"

namespace {

// One field's limits with the text for each failing test; a text is "" where its test is never
// made, as for a field that may be empty.
struct FieldRule {
    bool emptyAllowed;
    bool charactersTested;
    int longest;  // bytes
    const char* empty;
    const char* character;
    const char* tooLong;
};

// The rules are function-local statics, so the returned reference stays valid. An enum value
// without its own case gets the folder rule.
const FieldRule& ruleOf(ItemField field)
{
    // In CP932 a full-width character takes two bytes, so 30 bytes are the 15 characters the text
    // speaks of.
    static const FieldRule registrant{false, true, 30, "登録者を入力してください。",
                                      "登録者名に、「&」「<」「 >」「\\」「 '」「*」「%」は使用できません。",
                                      "登録者名は、全角で15文字まで入力できます。"};
    static const FieldRule dataName{false, true, 30, "データ名を入力してください。",
                                    "データ名に、「&」「<」「 >」「\\」「 '」「 *」「%」は使用できません。",
                                    "データ名は、全角で15文字まで入力できます。"};
    static const FieldRule memo{true, true, 400, "", "メモに、「&」「<」「 >」「\\」「 '」「*」「%」は使用できません。",
                                "メモは、全角で200文字まで入力できます。"};
    static const FieldRule url{true, false, 140, "", "", "WebページのURLは半角で140文字まで入力できます。"};
    static const FieldRule folder{false, true, 30, "フォルダ名を入力してください。",
                                  "フォルダ名に、「&」「<」「 >」「\\」「 '」「 *」「%」は使用できません。",
                                  "フォルダ名は、15文字までです。"};
    switch (field) {
    case ItemField::Registrant:
        return registrant;
    case ItemField::DataName:
        return dataName;
    case ItemField::Memo:
        return memo;
    case ItemField::WebPageUrl:
        return url;
    default:
        return folder;
    }
}

}  // namespace

// A code outside 1 to 5, such as 0 or a negative one, gives a null string.
QString GetServiceStatusMessage(int code)
{
    switch (unsigned(code)) {
    case 1:
        return QStringLiteral("登録されていないメールアドレスです。");
    case 2:
        return QStringLiteral("パスワードが間違っています。");
    case 3:
        return QStringLiteral("アップロード可能データ件数が0件です。");
    case 4:
        return QStringLiteral("利用期間が切れています。");
    case 5:
        return QStringLiteral("アカウント登録が、まだ完了していません。");
    default:
        return {};
    }
}

bool CheckMailAddress(const QString& address, QString& message)
{
    const QString forbidden = QStringLiteral("メールアドレスに使用できない文字が含まれています。");
    for (QChar c : {QLatin1Char(' '), QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('\'')})
        if (address.contains(c)) {
            message = forbidden;
            return false;
        }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0 || address.indexOf(QLatin1Char('.'), at) < 0) {
        message = QStringLiteral("メールアドレスは、ドメインまで指定してください。");
        return false;
    }
    // The address holds an "@" by now, so it is not empty and back() is valid.
    const QChar last = address.back();
    if (!((last >= QLatin1Char('a') && last <= QLatin1Char('z')) || (last >= QLatin1Char('A') && last <= QLatin1Char('Z')))) {
        message = QStringLiteral("メールアドレスの最後の文字は、英字でなければなりません。");
        return false;
    }
    return true;
}

bool CheckPassword(const QString& password, QString& message)
{
    static const QString marks = QStringLiteral(" !\"#$%&'()=~^-[]{}?/<>.,*+;:@`|_");
    for (QChar c : password)
        if (marks.contains(c)) {
            message = QStringLiteral("パスワードに使用できない文字が含まれています。");
            return false;
        }
    // The length is counted in encoded bytes, not QChars; 8 and 16 themselves pass.
    const qsizetype bytes = platform::text::toAnsi(password).size();
    if (bytes < 8 || bytes > 16) {
        message = QStringLiteral("パスワードは、8文字以上、16文字までです。");
        return false;
    }
    return true;
}

bool CheckItemField(ItemField field, const QString& text, QString& message)
{
    const FieldRule& rule = ruleOf(field);
    if (!rule.emptyAllowed && text.isEmpty()) {
        message = QString::fromUtf8(rule.empty);
        return false;
    }
    // An optional field left empty passes both remaining tests, having no characters and no bytes.
    if (rule.charactersTested)
        for (QChar c : QStringLiteral("\\%<>'&*"))
            if (text.contains(c)) {
                message = QString::fromUtf8(rule.character);
                return false;
            }
    if (platform::text::toAnsi(text).size() > rule.longest) {
        message = QString::fromUtf8(rule.tooLong);
        return false;
    }
    return true;
}
