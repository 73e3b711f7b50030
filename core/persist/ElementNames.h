#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>

// The names of an object's storages and streams in a layout's image: the class's word alone for
// an object saved on its own (index -1), else the word, a dot and the object's place in its
// list ("Part.12"), then what the element adds ("Part.12._1"). A save names hundreds of
// thousands of elements: each is made with one allocation, without a format to parse.
QString IndexedElementName(QStringView word, std::int64_t index, QStringView suffix = {});
