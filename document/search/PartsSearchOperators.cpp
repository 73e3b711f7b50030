/*
 * Supplies the wording of the search conditions and the comparisons behind them. An entry's
 * position in its list is its operator code, so TextOperatorNames and the cases of MatchText must
 * keep the same order.
 */
#include "document/search/PartsSearchOperators.h"

#include <QRegularExpression>

namespace PartsSearch {

QStringList TextOperatorNames()
{
    return {QStringLiteral("と同じ"), QStringLiteral("と異なる"), QStringLiteral("を含む"), QStringLiteral("を含まない")};
}

QStringList NumericOperatorNames()
{
    return {QStringLiteral("と等しい"), QStringLiteral("と異なる"), QStringLiteral("～"), QStringLiteral("以上"),
            QStringLiteral("以下"),    QStringLiteral("より大きい"), QStringLiteral("より小さい")};
}

QStringList TotalChoiceNames()
{
    return {QStringLiteral("集計対象以外のパーツ"), QStringLiteral("集計対象のパーツ")};
}

QStringList LockChoiceNames()
{
    return {QStringLiteral("ロックされていないパーツ"), QStringLiteral("ロックされているパーツ")};
}

bool MatchText(int op, const QString& text, const QString& condition)
{
    // Comparisons respect case. An empty condition is contained in any text, so operator 2 then
    // holds for every part and operator 3 for none.
    switch (op) {
    case 0: return text == condition;
    case 1: return text != condition;
    case 2: return text.contains(condition);
    case 3: return !text.contains(condition);
    default: return false;
    }
}

double ToNumber(const QString& text)
{
    // As the C library reads it, whatever the user's locale: leading blanks, then the longest
    // number; the rest is ignored.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    // "12.5cm" gives 12.5 and " 1e3x" gives 1000; a text that does not start with a number gives
    // 0, just like "0".
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace PartsSearch
