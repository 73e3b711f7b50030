// Loads objects, texts and counts from arbitrary bytes. Every outcome must be
// a value or a CArchiveException: no crash, no leak, no unbounded allocation.
//
// Input: a series of operations, each a byte (taken modulo 4) read through
// the archive: 0 an owned object, 1 any object reference, 2 a text, 3 a count.
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/ObArray.h"
#include "platform/classlib/ObList.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Every object the archive creates is tracked, so that those nobody owns
// (objects met through plain references) are deleted after each input.
class FuzzObject : public CObject
{
public:
    FuzzObject() { live().insert(this); }
    ~FuzzObject() override { live().erase(this); }
    FuzzObject(const FuzzObject&) = delete;
    FuzzObject& operator=(const FuzzObject&) = delete;

    static std::set<FuzzObject*>& live()
    {
        static std::set<FuzzObject*> objects;
        return objects;
    }
    static void DeleteUnowned()
    {
        std::vector<FuzzObject*> roots;
        for (FuzzObject* object : live()) {
            if (!object->owned)
                roots.push_back(object);
        }
        for (FuzzObject* root : roots)
            delete root;
    }

    bool owned = false;
};

void takeOver(const CObArray& elements)
{
    for (CObject* element : elements) {
        if (element)
            static_cast<FuzzObject*>(element)->owned = true;
    }
}

// Versionable; its fields depend on the schema it was stored under.
class FuzzNode : public FuzzObject
{
    TESSARO_DECLARE_SERIAL(FuzzNode)
public:
    ~FuzzNode() override
    {
        for (CObject* child : children)
            delete child;
    }
    void Serialize(CArchive& ar) override
    {
        const std::uint32_t schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
        ar >> name;
        if (schema >= 2) {
            children.Serialize(ar);
            takeOver(children);
        }
        link = ar.ReadObject(nullptr);
        if (schema >= 3)
            ar >> value;
    }

    QString name;
    CObArray children;        // owned
    CObject* link = nullptr;  // not owned
    double value = 0;
};

// Not versionable.
class FuzzLeaf : public FuzzObject
{
    TESSARO_DECLARE_SERIAL(FuzzLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        ar.GetObjectSchema();
        ar >> value;
    }

    std::uint32_t value = 0;
};

class FuzzList : public FuzzObject
{
    TESSARO_DECLARE_SERIAL(FuzzList)
public:
    ~FuzzList() override
    {
        while (!items.IsEmpty())
            delete items.RemoveHead();
    }
    void Serialize(CArchive& ar) override
    {
        items.Serialize(ar);
        for (POSITION p = items.GetHeadPosition(); p;) {
            if (CObject* item = items.GetNext(p))
                static_cast<FuzzObject*>(item)->owned = true;
        }
    }

    CObList items; // owned
};

} // namespace

TESSARO_IMPLEMENT_SERIAL(FuzzNode, CObject, VERSIONABLE_SCHEMA | 3)
TESSARO_IMPLEMENT_SERIAL(FuzzLeaf, CObject, 1)
TESSARO_IMPLEMENT_SERIAL(FuzzList, CObject, VERSIONABLE_SCHEMA | 1)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CArchive ar(&file, CArchive::load);
    try {
        while (file.GetPosition() < file.GetLength()) {
            std::uint8_t op = 0;
            ar >> op;
            switch (op % 4) {
            case 0:
                ar.ReadNewObject(nullptr);
                break;
            case 1:
                ar.ReadObject(nullptr);
                break;
            case 2: {
                QString text;
                ar >> text;
                break;
            }
            case 3:
                ar.ReadCount();
                break;
            }
        }
    } catch (const CArchiveException&) {
    }
    FuzzObject::DeleteUnowned();
    return 0;
}
