#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// The name of one of an object's storages or streams in a layout's image, held where it is made:
// a save or an open names hundreds of thousands of elements, each for the moment it takes to find
// or add it, and a name this short needs no allocation.
class IndexedName
{
public:
    QStringView view() const { return QStringView(m_units.constData(), m_units.size()); }
    operator QStringView() const { return view(); }
    QString toString() const { return view().toString(); }
    // The name of an element beside this one ("Wall.3" and ".1" make "Wall.3.1").
    IndexedName operator+(QStringView more) const
    {
        IndexedName name = *this;
        name.m_units.append(more.utf16(), more.size());
        return name;
    }

private:
    friend IndexedName IndexedElementName(QStringView, std::int64_t, QStringView);
    QVarLengthArray<char16_t, 40> m_units;
};

// The class's word alone for an object saved on its own (index -1), else the word, a dot and the
// object's place in its list ("Part.12"), then what the element adds ("Part.12._1").
IndexedName IndexedElementName(QStringView word, std::int64_t index, QStringView suffix = {});
