#include "document/FileProperties.h"

#include "document/CCorbelDoc.h"
#include "platform/ini/ProfileFile.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/Strings.h"

#include <array>

namespace {

constexpr std::array<unsigned, FileProperties::kCount> kLabelStrings{
    35900, 35901, 35902, 35903, 35904, 35905, 35906, 35907, 35500,
    35501, 35908, 35909, 35910, 35911, 35912, 35913, 35914, 35915};
constexpr qsizetype kMaxLabel = 126;
constexpr qsizetype kMaxPropertyText = 124;

QString propertyValueName(int index) { return QStringLiteral("FileProperty%1").arg(index, 3, 10, QLatin1Char('0')); }

} // namespace

QStringList FileProperties::ReadLabels(const QString& fpropIniPath)
{
    QStringList labels;
    const platform::ini::ProfileFile file(fpropIniPath);
    for (int i = 0; i < kCount; ++i) {
        const QString fallback = platform::ui::LoadString(kLabelStrings[std::size_t(i)]);
        const QString key = QStringLiteral("Property%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        labels.append(file.readString(u"FileProperty", key, fallback, kMaxLabel));
    }
    return labels;
}

void FileProperties::SettleMonthDay(std::int32_t storedMonth, std::int32_t storedDay, std::int32_t& month,
                                    std::int32_t& day)
{
    static constexpr std::array<std::int32_t, 12> kLengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (storedMonth < 1 || storedMonth > 12) {
        month = 3;
        day = 31;
        return;
    }
    month = storedMonth;
    const std::int32_t length = kLengths[std::size_t(month - 1)];
    day = storedDay >= 1 && storedDay <= length ? storedDay : length;
}

void CCorbelDoc::ReadFilePropertyNames()
{
    CCorbelDocState& s = *m_state;
    const std::optional<platform::registry::Key> key = platform::registry::openApplicationSection(u"FileProperty");
    std::int32_t count = FileProperties::kCount;
    if (key) {
        if (const auto max = key->readDword(u"Max"))
            count = std::clamp(std::int32_t(*max), 0, std::int32_t(FileProperties::kCount));
    }
    for (int i = 0; i < FileProperties::kCount; ++i) {
        const auto text = key && i < count ? key->readString(propertyValueName(i), kMaxPropertyText) : std::nullopt;
        s.m_strFileProperty[std::size_t(i)] = text.value_or(QString());
    }
    s.defaults.m_nSettleMonth = key ? std::int32_t(key->readDword(u"SettleMonth").value_or(0)) : 0;
    s.defaults.m_nSettleDay = key ? std::int32_t(key->readDword(u"SettleDay").value_or(0)) : 0;
}

void CCorbelDoc::WriteFilePropertyNames() const
{
    const std::optional<platform::registry::Key> key = platform::registry::createUserSection(u"FileProperty");
    if (!key)
        return;
    key->setDword(u"Max", FileProperties::kCount);
    for (int i = 0; i < FileProperties::kCount; ++i)
        key->setString(propertyValueName(i), m_state->m_strFileProperty[std::size_t(i)]);
    key->setDword(u"SettleMonth", quint32(m_state->defaults.m_nSettleMonth));
    key->setDword(u"SettleDay", quint32(m_state->defaults.m_nSettleDay));
}
