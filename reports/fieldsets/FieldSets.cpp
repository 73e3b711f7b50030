/*
 * Defines the columns of each tally kind, builds the two preset sets and moves named sets between
 * a map and the INI file. A field is a plain index into its kind's label list, and that index is
 * what the file stores and what a FieldSet holds. Reading trusts neither the counts nor the
 * indexes it finds. Writing numbers the sets by their place in the map, so a set's number may
 * change from one save to the next and its name alone identifies it.
 */
#include "reports/fieldsets/FieldSets.h"

#include "platform/ini/ProfileFile.h"
#include "platform/ui/Strings.h"
#include "reports/ReportStrings.h"

#include <QDir>

#include <algorithm>

namespace fieldsets {

namespace {

enum : unsigned {
    IDS_ZONE_TALLY = 33423,
    IDS_FLOOR_TALLY = 33424,
    IDS_ZONE_NAME = 35700,
    IDS_AREA_NAME = 35701,
    IDS_SPACE_NAME = 35702,
    IDS_EMPTY = 38039,
    IDS_STANDARD = 38070,
    IDS_SECOND_PRESET = 38358,
    IDS_LAST_USED = 38363,
};

// The order is part of the file format: saved IDs are positions here, so moving an entry changes
// what stored sets mean. The empty column has to stay last, as EmptyField takes the final index: 8
// for floors, 9 for zones.
const std::vector<unsigned>& Labels(int kind)
{
    static const std::vector<unsigned> floor{IDS_FLOOR_NAME1, IDS_FLOOR_NAME2, IDS_MAKER,    IDS_PRODUCT_NAME,
                                             IDS_PRODUCT_NUMBER, IDS_UNIT_PRICE, IDS_QUANTITY, IDS_AMOUNT,
                                             IDS_EMPTY};
    static const std::vector<unsigned> zone{IDS_ZONE_NAME,      IDS_AREA_NAME,  IDS_SPACE_NAME, IDS_MAKER,
                                            IDS_PRODUCT_NAME,   IDS_PRODUCT_NUMBER, IDS_UNIT_PRICE, IDS_QUANTITY,
                                            IDS_AMOUNT,         IDS_EMPTY};
    return kind == ZoneTally ? zone : floor;
}

QString TableSection(int kind) { return QStringLiteral("Table%1").arg(kind); }
QString SetSection(int kind, int index) { return QStringLiteral("Table%1FieldSet%2").arg(kind).arg(index); }
QString Numbered(const char* name, int index) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index); }

// A count read from the file, bounded by the keys its section holds.
int BoundedCount(const platform::ini::ProfileFile& file, const QString& section)
{
    // A damaged count cannot drive a long loop: a Number of 5000 in a section of 12 keys gives 12,
    // and a negative one gives 0.
    const int count = file.readInt(section, u"Number", 0);
    return std::clamp(count, 0, int(file.keyNames(section).size()));
}

} // namespace

int FieldCount(int kind) { return int(Labels(kind).size()); }

int EmptyField(int kind) { return FieldCount(kind) - 1; }

QString FieldLabel(int kind, int field)
{
    const auto& labels = Labels(kind);
    return field >= 0 && field < int(labels.size()) ? platform::ui::LoadString(labels[field]) : QString();
}

QString TableName(int kind) { return platform::ui::LoadString(kind == ZoneTally ? IDS_ZONE_TALLY : IDS_FLOOR_TALLY); }

QString StandardSetName(int kind) { return platform::ui::LoadString(IDS_STANDARD) + TableName(kind); }

QString LastUsedSetName() { return platform::ui::LoadString(IDS_LAST_USED); }

QString SecondPresetName() { return platform::ui::LoadString(IDS_SECOND_PRESET); }

// The standard name includes the table's name, so it is protected within its own kind only; the
// other two are the same for both kinds.
bool IsProtectedName(int kind, const QString& name)
{
    return name == StandardSetName(kind) || name == LastUsedSetName() || name == SecondPresetName();
}

FieldSet StandardSet(int kind)
{
    FieldSet set;
    // Stops short of the empty column, so a floor set gets fields 0 to 7; the total switch keeps
    // its default of true.
    for (int field = 0; field < EmptyField(kind); ++field)
        set.fields.push_back(field);
    return set;
}

FieldSet SecondPreset(int kind)
{
    // The two first location names, a blank, the product number, the quantity and blanks up to
    // 31 columns.
    const int empty = EmptyField(kind);
    // These are positions in Labels and must follow it: the zone list has three location names
    // before the maker, the floor list two, which shifts later fields by one.
    const int number = kind == ZoneTally ? 5 : 4;
    const int quantity = kind == ZoneTally ? 7 : 6;
    FieldSet set;
    set.fields = {0, 1, empty, number, quantity};
    set.fields.resize(31, empty);
    set.total = false;
    return set;
}

QString FieldSetFilePath(const QString& commonDataFolder)
{
    return QDir(commonDataFolder).filePath(QStringLiteral("FLDSET.INI"));
}

FieldSetMap ReadFieldSets(const QString& path, int kind)
{
    FieldSetMap sets;
    const platform::ini::ProfileFile file(path);
    const QString table = TableSection(kind);
    // A Number of 0 is not empty, so such a file takes the normal path below and ends with the
    // second preset alone.
    if (file.status() != platform::ini::ProfileFile::Status::Ok
        || file.readString(table, u"Number").isEmpty()) {
        sets.emplace(SecondPresetName(), SecondPreset(kind));
        sets.emplace(StandardSetName(kind), StandardSet(kind));
        return sets;
    }
    const int count = BoundedCount(file, table);
    for (int i = 0; i < count; ++i) {
        const QString name = file.readString(table, Numbered("Name", i));
        const QString section = SetSection(kind, i);
        FieldSet set;
        // The flag's key carries the set's own number, so set 2 of the zones is read from
        // TotalFlag2 in Table1FieldSet2. Text other than exactly TRUE turns the total off.
        set.total = file.readString(section, Numbered("TotalFlag", i)) == QLatin1String("TRUE");
        const int fields = BoundedCount(file, section);
        for (int j = 0; j < fields; ++j) {
            const int field = file.readInt(section, Numbered("ID", j), 0);
            if (field >= 0 && field < FieldCount(kind))
                set.fields.push_back(field);
        }
        sets.emplace(name, std::move(set));
    }
    // A multimap would accept a second entry of the same name, hence the test before adding.
    if (!sets.count(SecondPresetName()))
        sets.emplace(SecondPresetName(), SecondPreset(kind));
    return sets;
}

bool WriteFieldSets(const QString& path, int kind, const FieldSetMap& sets)
{
    platform::ini::ProfileFile file(path);
    // The kind list names both kinds whichever one is being saved. From here on, the first failed
    // write skips those after it, and save() as well.
    bool written = file.writeString(u"Version", u"Number", u"1") && file.writeString(u"TableKind", u"Number", u"2");
    for (int other = 0; other < 2; ++other) {
        written = written && file.writeString(u"TableKind", Numbered("Name", other), TableName(other))
                  && file.writeString(u"TableKind", Numbered("Label", other), TableSection(other));
    }
    const QString table = TableSection(kind);
    // Sections left from an earlier, longer list are not removed; this count keeps ReadFieldSets
    // from reaching them.
    written = written && file.writeString(table, u"Number", QString::number(sets.size()));
    int i = 0;
    for (const auto& [name, set] : sets) {
        const QString section = SetSection(kind, i);
        written = written && file.writeString(table, Numbered("Name", i), name)
                  && file.writeString(table, Numbered("Label", i), section)
                  && file.writeString(section, u"Number", QString::number(set.fields.size()))
                  && file.writeString(section, Numbered("TotalFlag", i),
                                      set.total ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        for (int j = 0; j < int(set.fields.size()); ++j)
            written = written && file.writeString(section, Numbered("ID", j), QString::number(set.fields[j]))
                      && file.writeString(section, Numbered("Name", j), FieldLabel(kind, set.fields[j]));
        ++i;
    }
    return written && file.save();
}

} // namespace fieldsets
