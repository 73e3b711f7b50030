/*
 * Handles the property texts of a layout and its settlement date, from the labels through the
 * dialog to the registry defaults. The dialog edits copies of the document's values; confirming it
 * stores them and, on request, writes them out as the user's defaults, which ReadFilePropertyNames
 * takes in again. Month and day are kept as stored, possibly 0, and become a valid date when
 * GetSettleMonthDay is asked for one.
 */
#include "document/FileProperties.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/skFilePropertyDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ini/ProfileFile.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

constexpr std::array<unsigned, FileProperties::kCount> kLabelStrings{
    35900, 35901, 35902, 35903, 35904, 35905, 35906, 35907, 35500,
    35501, 35908, 35909, 35910, 35911, 35912, 35913, 35914, 35915};
constexpr unsigned kOfficeNameString = 39145; // "オフィス名"
constexpr qsizetype kMaxLabel = 126;
constexpr qsizetype kMaxPropertyText = 124;

// Counts from 0 with three digits, FileProperty000 to FileProperty017, whereas the label keys in
// the ini file count from 1 with two.
QString propertyValueName(int index) { return QStringLiteral("FileProperty%1").arg(index, 3, 10, QLatin1Char('0')); }

} // namespace

QStringList FileProperties::ReadLabels(const QString& fpropIniPath, bool officeEdition)
{
    QStringList labels;
    const platform::ini::ProfileFile file(fpropIniPath);
    for (int i = 0; i < kCount; ++i) {
        // The edition changes the fallback of the first label; an entry in the ini file still
        // takes precedence.
        const unsigned string = i == 0 && officeEdition ? kOfficeNameString : kLabelStrings[std::size_t(i)];
        const QString fallback = platform::ui::LoadString(string);
        const QString key = QStringLiteral("Property%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        labels.append(file.readString(u"FileProperty", key, fallback, kMaxLabel));
    }
    return labels;
}

void FileProperties::SettleMonthDay(std::int32_t storedMonth, std::int32_t storedDay, std::int32_t& month,
                                    std::int32_t& day)
{
    // Without a valid month the stored day is ignored too: 0/15 becomes 3/31.
    if (storedMonth < 1 || storedMonth > 12) {
        month = 3;
        day = 31;
        return;
    }
    month = storedMonth;
    const std::int32_t length = MonthLength(month);
    // A day outside the month becomes its last: 2/30 gives 2/29 and 4/0 gives 4/30.
    day = storedDay >= 1 && storedDay <= length ? storedDay : length;
}

std::int32_t FileProperties::MonthLength(std::int32_t month)
{
    static constexpr std::array<std::int32_t, 12> kLengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kLengths[std::size_t(month - 1)] : 31;
}

void CCorbelDoc::OnDrawingProperties()
{
    CCorbelDocState& s = *m_state;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    const bool office = host.GetEditionType() == 1;
    const QString labels = QDir(host.GetCommonDataFolder()).filePath(QStringLiteral("fprop.ini"));
    skFilePropertyDialog dialog(FileProperties::ReadLabels(labels, office), office);
    // The layout's own file name (its title while it has none).
    dialog.m_fileName = GetPathName().isEmpty() ? GetTitle() : QFileInfo(GetPathName()).fileName();
    dialog.m_texts = s.m_strFileProperty;
    dialog.m_month = s.defaults.m_nSettleMonth;
    dialog.m_day = s.defaults.m_nSettleDay;
    // Up to here the document's values are untouched, so cancelling leaves them as they were.
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    s.m_strFileProperty = dialog.m_texts;
    s.defaults.m_nSettleMonth = dialog.m_month;
    s.defaults.m_nSettleDay = dialog.m_day;
    // Has to follow the assignments above, because the defaults are written from the document's
    // state.
    if (dialog.m_saveAsDefault)
        WriteFilePropertyNames();
    // Texts of the drawing frame may show the properties.
    s.m_Paper.Frame().RecalcExtents();
    views.RedrawViews();
    SetModifiedFlag(true);
}

void CCorbelDoc::GetSettleMonthDay(std::int32_t& month, std::int32_t& day) const
{
    FileProperties::SettleMonthDay(m_state->defaults.m_nSettleMonth, m_state->defaults.m_nSettleDay, month, day);
}

void CCorbelDoc::ReadFilePropertyNames()
{
    CCorbelDocState& s = *m_state;
    const std::optional<platform::registry::Key> key = platform::registry::openApplicationSection(u"FileProperty");
    // Without a Max value all eighteen texts are read. With one, it is held to 0..18, so a Max of
    // 5 reads FileProperty000 to FileProperty004 and empties the rest.
    std::int32_t count = FileProperties::kCount;
    if (key) {
        if (const auto max = key->readDword(u"Max"))
            count = std::clamp(std::int32_t(*max), 0, std::int32_t(FileProperties::kCount));
    }
    for (int i = 0; i < FileProperties::kCount; ++i) {
        const auto text = key && i < count ? key->readString(propertyValueName(i), kMaxPropertyText) : std::nullopt;
        s.m_strFileProperty[std::size_t(i)] = text.value_or(QString());
    }
    // A missing month is kept as 0, which SettleMonthDay later answers with 3/31; a missing day
    // becomes the last of its month.
    s.defaults.m_nSettleMonth = key ? std::int32_t(key->readDword(u"SettleMonth").value_or(0)) : 0;
    s.defaults.m_nSettleDay = key ? std::int32_t(key->readDword(u"SettleDay").value_or(0)) : 0;
}

void CCorbelDoc::WriteFilePropertyNames() const
{
    const std::optional<platform::registry::Key> key = platform::registry::createUserSection(u"FileProperty");
    if (!key)
        return;
    // Written along with the texts so that the next read covers all of them, whatever Max was
    // there before.
    key->setDword(u"Max", FileProperties::kCount);
    for (int i = 0; i < FileProperties::kCount; ++i)
        key->setString(propertyValueName(i), m_state->m_strFileProperty[std::size_t(i)]);
    key->setDword(u"SettleMonth", quint32(m_state->defaults.m_nSettleMonth));
    key->setDword(u"SettleDay", quint32(m_state->defaults.m_nSettleDay));
}
