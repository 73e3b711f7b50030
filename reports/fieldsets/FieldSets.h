// The field sets of the parts tallies by floor (kind 0) and by zone (kind 1): named lists of
// columns with a total switch, kept in FLDSET.INI in the common data folder. The last field of
// each kind is the empty column, which a set may hold any number of times.
#pragma once

#include <QString>

#include <map>
#include <vector>

struct FieldSet
{
    std::vector<int> fields; // field indexes of the kind, left to right
    bool total = true;
};

// Sets by name, in ordinal name order.
using FieldSetMap = std::multimap<QString, FieldSet>;

namespace fieldsets {

enum Kind { FloorTally = 0, ZoneTally = 1 };

int FieldCount(int kind);
int EmptyField(int kind);
QString FieldLabel(int kind, int field);
QString TableName(int kind);

// The sets every kind offers and that cannot be renamed, deleted or registered over.
QString StandardSetName(int kind);
QString LastUsedSetName();
QString SecondPresetName();
bool IsProtectedName(int kind, const QString& name);
FieldSet StandardSet(int kind);
FieldSet SecondPreset(int kind);

QString FieldSetFilePath(const QString& commonDataFolder);

// The sets of a kind in the file, with the second preset added when the file lacks it; without
// the file or its count, the two presets alone. Field indexes outside the kind are dropped.
FieldSetMap ReadFieldSets(const QString& path, int kind);
// Writes every set of the kind in one go through a temporary file, leaving the other kind's
// sections as they are; false when the file could not be written.
bool WriteFieldSets(const QString& path, int kind, const FieldSetMap& sets);

} // namespace fieldsets
