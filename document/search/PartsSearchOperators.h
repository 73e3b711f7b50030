// The comparison operators of the parts search dialogs, by the index of their combo boxes, and the
// tests they stand for. An index outside the list fails every test.
#pragma once

#include <QString>
#include <QStringList>

namespace PartsSearch {

// Equal, different, contains, does not contain.
QStringList TextOperatorNames();
// Equal, not equal, from..to, at least, at most, greater, smaller.
QStringList NumericOperatorNames();
// The counted-in-total row's two choices (0 not counted, 1 counted) and the lock row's (0 free,
// 1 locked).
QStringList TotalChoiceNames();
QStringList LockChoiceNames();

// The text test, case-sensitive.
bool MatchText(int op, const QString& text, const QString& condition);

// The numeric and date test; `to` only counts for the range.
template <typename T>
bool MatchOrdered(int op, const T& value, const T& from, const T& to)
{
    switch (op) {
    case 0: return value == from;
    case 1: return value != from;
    case 2: return from <= value && value <= to;
    case 3: return value >= from;
    case 4: return value <= from;
    case 5: return value > from;
    case 6: return value < from;
    default: return false;
    }
}

// A condition or value text as a number: its leading decimal number, 0 when it starts with none.
double ToNumber(const QString& text);

} // namespace PartsSearch
