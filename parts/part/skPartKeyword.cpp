// The keyword test of a placed part's own attributes (the storage-contents keyword search's
// second pass).
#include "parts/part/skPart.h"

#include <QLocale>

// Reports the first attribute, in table order, that contains the keyword. Only the attribute is
// lowered, so the caller has to pass the keyword in lower case. On a miss, label and value keep
// their old contents.
bool skPart::FindKeyword(const QString& keyword, QString& label, QString& value) const
{
    // Numbers are searched as text with six decimals: 1500 is compared as "1500.000000".
    auto number = [](double v) { return QString::asprintf("%lf", v); };
    // Attribute numbers count from 1 and the array from 0.
    auto text = [this](int index) { return m_attribText[std::size_t(index - 1)]; };
    const std::pair<const char16_t*, QString> attributes[] = {
        {u"メーカー", GetMakerCopy()},
        {u"品名", GetName1Copy()},
        {u"品番", GetProductNumberCopy()},
        {u"諸仕様", GetSpecText()},
        {u"価格", number(m_price)},
        {u"許容収納容量", number(GetStorageSize())},
        {u"消費電力", number(m_watt)},
        {u"", text(12)},
        {u"備考1", GetRemarks1Copy()},
        {u"備考2", GetRemarks2Copy()},
        {u"部名", text(1)},
        {u"課名", text(2)},
        {u"肩書", text(3)},
        {u"個人名", text(4)},
        {u"フリガナ", text(5)},
        {u"管理者", text(6)},
        {u"IPアドレス", text(8)},
        {u"メールアドレス", text(9)},
        {u"社員番号", text(10)},
        {u"内線番号", text(11)},
        {u"管理ID", m_managementID},
    };
    const QLocale locale = QLocale::system();
    for (const auto& [caption, attribute] : attributes)
        if (locale.toLower(attribute).contains(keyword)) {
            label = QString::fromUtf16(caption);
            // The value goes back in its original case, not the lowered one.
            value = attribute;
            return true;
        }
    return false;
}
