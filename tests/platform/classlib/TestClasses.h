#pragma once

#include "platform/classlib/Archive.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Small archivable classes for the tests: a plain value, a versionable base and
// subclass that both read the object schema, an owner of children, and a
// class that is not versionable.

class TestPoint : public CObject
{
    TESSARO_DECLARE_SERIAL(TestPoint)
public:
    TestPoint() = default;
    TestPoint(double x, double y) : x(x), y(y) {}
    void Serialize(CArchive& ar) override;

    double x = 0;
    double y = 0;
};

// Schema 25; field b exists from schema 21 on.
class TestBase : public CObject
{
    TESSARO_DECLARE_SERIAL(TestBase)
public:
    void Serialize(CArchive& ar) override;

    std::int32_t a = 0;
    std::int32_t b = -1;
};

// Adds field c from schema 22 on; reads the schema after its base did.
class TestDerived : public TestBase
{
    TESSARO_DECLARE_SERIAL(TestDerived)
public:
    void Serialize(CArchive& ar) override;

    std::int32_t c = -1;
};

// Owns its children (read with ReadNewObject); may name one other node
// without owning it.
class TestNode : public CObject
{
    TESSARO_DECLARE_SERIAL(TestNode)
public:
    TestNode() = default;
    explicit TestNode(QString name) : name(std::move(name)) {}
    ~TestNode() override;
    void Serialize(CArchive& ar) override;

    QString name;
    std::vector<CObject*> children; // owned
    CObject* link = nullptr;        // not owned
};

// Schema 1, not versionable: other schemas are refused when loading.
class TestFixed : public CObject
{
    TESSARO_DECLARE_SERIAL(TestFixed)
public:
    void Serialize(CArchive& ar) override;

    std::uint8_t value = 0;
};

// Has a run-time class but cannot be created or archived.
class TestAbstract : public CObject
{
    TESSARO_DECLARE_DYNAMIC(TestAbstract)
};
