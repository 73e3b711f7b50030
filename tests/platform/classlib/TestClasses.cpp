/*
 * Registers the test classes with their schemas and gives their archive form. Each Serialize both
 * stores and loads, so its two branches must keep the same field order. Fields that depend on the
 * schema follow the class record when storing and the archive when loading.
 */
#include "TestClasses.h"

TESSARO_IMPLEMENT_SERIAL(TestPoint, CObject, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(TestBase, CObject, VERSIONABLE_SCHEMA | 25)
TESSARO_IMPLEMENT_SERIAL(TestDerived, TestBase, VERSIONABLE_SCHEMA | 25)
TESSARO_IMPLEMENT_SERIAL(TestNode, CObject, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(TestFixed, CObject, 1)
TESSARO_IMPLEMENT_DYNAMIC(TestAbstract, CObject)

void TestPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << x << y;
    else
        ar >> x >> y;
}

void TestBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << a;
        // For a TestDerived object this is the schema of TestDerived, not of TestBase.
        if (GetRuntimeClass()->GetSchemaNumber() > 20)
            ar << b;
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    // Put back so that TestDerived, which calls this first, can still read it.
    ar.SetObjectSchema(schema);
    ar >> a;
    if (schema > 20)
        ar >> b;
}

void TestDerived::Serialize(CArchive& ar)
{
    TestBase::Serialize(ar);
    if (ar.IsStoring()) {
        if (GetRuntimeClass()->GetSchemaNumber() >= 22)
            ar << c;
        return;
    }
    if (ar.GetObjectSchema() >= 22)
        ar >> c;
}

TestNode::~TestNode()
{
    // The link is left alone, as another owner deletes that node.
    for (CObject* child : children)
        delete child;
}

void TestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name;
        ar.WriteCount(children.size());
        for (const CObject* child : children)
            ar.WriteObject(child);
        ar.WriteObject(link);
        return;
    }
    ar >> name;
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i)
        children.push_back(ar.ReadNewObject(nullptr));
    link = ar.ReadObject(nullptr);
}

void TestFixed::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}
