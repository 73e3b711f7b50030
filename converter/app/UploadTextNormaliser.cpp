/*
 * Rewrites a text in place through five passes of fixed replacements, four driven by tables of
 * pairs and the last by a set of characters decoded from the code page. The order of the passes
 * matters, because a later pass also sees what an earlier one has put in. The tables are built on
 * first use and kept, so typing does not rebuild them.
 */
#include "converter/app/UploadTextNormaliser.h"

#include "platform/text/CodePage.h"

#include <utility>
#include <vector>

namespace {

using Replacement = std::pair<QString, QString>;

std::vector<Replacement> makeTable(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    std::vector<Replacement> table;
    for (const auto& [from, to] : pairs)
        table.emplace_back(QString::fromUtf16(from), QString::fromUtf16(to));
    return table;
}

// Every pair runs over the whole text before the next one.
void replaceAll(QString& text, const std::vector<Replacement>& table)
{
    for (const auto& [from, to] : table)
        text.replace(from, to);
}

void ReplaceMarkupCharacters(QString& text)
{
    static const std::vector<Replacement> table = makeTable({
        {u"<", u"＜"}, {u">", u"＞"}, {u"&", u"＆"}, {u";", u"；"}, {u"/", u"／"}});
    replaceAll(text, table);
}

// Voiced pairs first, so that ｶﾞ becomes ガ and not カﾞ.
void ReplaceHalfWidthKana(QString& text)
{
    static const std::vector<Replacement> table = [] {
        std::vector<Replacement> pairs;
        const auto add = [&pairs](QStringView from, QStringView to, QStringView mark) {
            // Pairs the two strings by position, so both must have the same length and order. With
            // the mark ﾞ, position 0 gives ｶﾞ to ガ.
            for (qsizetype i = 0; i < from.size(); ++i)
                pairs.emplace_back(from.mid(i, 1).toString() + mark.toString(), to.mid(i, 1).toString());
        };
        add(u"ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ", u"ガギグゲゴザジズゼゾダヂヅデドバビブベボ", u"ﾞ");
        add(u"ﾊﾋﾌﾍﾎ", u"パピプペポ", u"ﾟ");
        // The bare kana come last and without a mark. If they ran earlier, ﾊﾟ would turn into ハﾟ
        // and the pair for パ would no longer match.
        add(u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯ",
            u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッ", {});
        return pairs;
    }();
    replaceAll(text, table);
}

void ReplaceMachineDependentCharacters(QString& text)
{
    // A replacement can lengthen the text: ⑩ is one character and becomes the four of "(10)".
    // Length limits therefore have to be checked on the result.
    static const std::vector<Replacement> table = makeTable({
        {u"①", u"(1)"}, {u"②", u"(2)"}, {u"③", u"(3)"}, {u"④", u"(4)"}, {u"⑤", u"(5)"},
        {u"⑥", u"(6)"}, {u"⑦", u"(7)"}, {u"⑧", u"(8)"}, {u"⑨", u"(9)"}, {u"⑩", u"(10)"},
        {u"⑪", u"(11)"}, {u"⑫", u"(12)"}, {u"⑬", u"(13)"}, {u"⑭", u"(14)"}, {u"⑮", u"(15)"},
        {u"⑯", u"(16)"}, {u"⑰", u"(17)"}, {u"⑱", u"(18)"}, {u"⑲", u"(19)"}, {u"⑳", u"(20)"},
        {u"Ⅰ", u"I"}, {u"Ⅱ", u"II"}, {u"Ⅲ", u"III"}, {u"Ⅳ", u"IV"}, {u"Ⅴ", u"V"},
        {u"Ⅵ", u"VI"}, {u"Ⅶ", u"VII"}, {u"Ⅷ", u"VIII"}, {u"Ⅸ", u"IX"}, {u"Ⅹ", u"X"},
        {u"㍉", u"ミリ"}, {u"㌔", u"キロ"}, {u"㌢", u"センチ"}, {u"㍍", u"メートル"},
        {u"㌘", u"グラム"}, {u"㌧", u"トン"}, {u"㌃", u"アール"}, {u"㌶", u"ヘクタール"},
        {u"㍑", u"リットル"}, {u"㍗", u"ワット"}, {u"㌍", u"カロリー"}, {u"㌦", u"ドル"},
        {u"㌣", u"セント"}, {u"㌫", u"パーセント"}, {u"㍊", u"ミリバール"}, {u"㌻", u"ページ"},
        {u"㎜", u"mm"}, {u"㎝", u"cm"}, {u"㎞", u"km"}, {u"㎎", u"mg"}, {u"㎏", u"kg"},
        {u"㏄", u"cc"}, {u"㎡", u"m2"},
        {u"㍻", u"平成"}, {u"〝", u"\""}, {u"〟", u"\""}, {u"№", u"No."}, {u"㏍", u"KK."},
        {u"℡", u"Tel"},
        {u"㊤", u"(上)"}, {u"㊥", u"(中)"}, {u"㊦", u"(下)"}, {u"㊧", u"(左)"}, {u"㊨", u"(右)"},
        {u"㈱", u"(株)"}, {u"㈲", u"(有)"}, {u"㈹", u"(代)"},
        {u"㍾", u"明治"}, {u"㍽", u"大正"}, {u"㍼", u"昭和"},
        {u"≒", u"・"}, {u"≡", u"・"}, {u"∫", u"・"}, {u"∮", u"・"}, {u"∑", u"・"}, {u"√", u"・"},
        {u"⊥", u"・"}, {u"∠", u"・"}, {u"∟", u"・"}, {u"⊿", u"・"}, {u"∵", u"・"}, {u"∩", u"・"},
        {u"∪", u"・"}});
    replaceAll(text, table);
}

void ReplaceAsciiSymbols(QString& text)
{
    static const std::vector<Replacement> table = makeTable({{u"\\", u"￥"}, {u"|", u"｜"}, {u"`", u"‘"}, {u"'", u"’"},
                                                {u"\"", u"”"}, {u"_", u"＿"}, {u"%", u"％"}});
    replaceAll(text, table);
}

// The extended kanji block of the code page (0xED40 to 0xEEEC).
void ReplaceUnsupportedCharacters(QString& text)
{
    static const QString unsupported = [] {
        QString characters;
        for (int code = 0xED40; code <= 0xEEEC; ++code) {
            const int trail = code & 0xFF;
            // Trail bytes of the code page run from 0x40 to 0xFC without 0x7F. So 0xED7F and the
            // codes from 0xEDFD to 0xEE3F are skipped, and the loop goes on at 0xEE40.
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
                continue;
            const char bytes[2] = {char(code >> 8), char(trail)};
            characters += platform::text::fromAnsi(QByteArrayView(bytes, 2));
        }
        return characters;
    }();
    // One character is exchanged for one, so this pass keeps the length of the text.
    for (QChar& c : text)
        if (unsupported.contains(c))
            c = u'・';
}

}  // namespace

void NormaliseUploadText(QString& text)
{
    ReplaceMarkupCharacters(text);
    ReplaceHalfWidthKana(text);
    // Must run before the ASCII symbols: 〝 becomes a plain quotation mark here, which the next
    // pass turns into ”.
    ReplaceMachineDependentCharacters(text);
    ReplaceAsciiSymbols(text);
    ReplaceUnsupportedCharacters(text);
}
