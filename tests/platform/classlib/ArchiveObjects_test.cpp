// Object references of the archive: class tags, back references, null,
// the large-index form, schema read-back and the errors of hostile data.
#include "ArchiveTesting.h"
#include "TestClasses.h"

#include "platform/classlib/SchemaOverride.h"

#include <memory>

namespace {

// Checks how a storing archive numbers and tags objects and how a loading one resolves them. The
// usual path is to store a few objects, compare the result with bytes written out by hand, then
// load those bytes and look at the objects; malformed input is given as bytes alone and must end
// in a particular exception cause. Classes and objects draw on one counter that starts at 1, so
// most expected tags can be worked out by counting both in the order they first appear.
class ArchiveObjects : public ::testing::Test
{
protected:
    // Some tests store under an older schema, so the schemas are reset after each test and none
    // depends on which ran before it.
    void TearDown() override { platform::classlib::ResetSchemas(); }
};

TEST_F(ArchiveObjects, FirstLaterBackReferenceAndNull)
{
    // The first point brings its class with it: the class becomes 1 and the point 2, so the second
    // point becomes 3. That one needs only the tag 0x8001, class 1 with the top bit set, stored
    // low byte first as 01 80. Storing the first point again writes just its number.
    TestPoint first(1, 2);
    TestPoint second(3, 4);
    const QByteArray bytes = stored([&](CArchive& ar) {
        ar << &first << &second << &first << static_cast<CObject*>(nullptr);
    });
    // FFFF announces a new class, followed by its schema and name length as two-byte values (1 and
    // 9) and then the name without a terminator.
    EXPECT_EQ(bytes, hexBytes("FFFF 0100 0900") + "TestPoint"
                         + hexBytes("000000000000F03F 0000000000000040" // class 1, object 2
                                    "0180 0000000000000840 0000000000001040" // object 3
                                    "0200"                                   // object 2 again
                                    "0000"));

    loaded(bytes, [](CArchive& ar) {
        TestPoint* a = nullptr;
        TestPoint* b = nullptr;
        TestPoint* again = nullptr;
        // Starts as a non-null value, so the check below proves that reading a null reference
        // really assigns the pointer.
        TestPoint* none = reinterpret_cast<TestPoint*>(1);
        ar >> a >> b >> again >> none;
        // Only two objects were created. The third pointer equals the first, and owning it as well
        // would delete that point twice.
        std::unique_ptr<TestPoint> ownA(a), ownB(b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->y, 2.0);
        EXPECT_EQ(b->x, 3.0);
        EXPECT_EQ(again, a);
        EXPECT_EQ(none, nullptr);
    });
}

// Classes and objects share one numbering, also across nesting.
TEST_F(ArchiveObjects, NestedObjectsShareTheNumbering)
{
    // The link names the first child, which has already been written by the time the link is. It
    // must therefore come out as a bare number and not as a second copy of the point.
    TestNode node(QStringLiteral("n"));
    node.children = {new TestPoint(0, 0), new TestPoint(0, 0)};
    node.link = node.children[0];
    const QByteArray bytes = stored([&](CArchive& ar) { ar << &node; });
    const QByteArray zeroPoint(16, '\0');
    EXPECT_EQ(bytes, hexBytes("FFFF 0100 0800") + "TestNode" // class 1, object 2
                         + hexBytes("FF FEFF 01 6E00 0200")    // name, child count
                         + hexBytes("FFFF 0100 0900") + "TestPoint" + zeroPoint // class 3, object 4
                         + hexBytes("0380") + zeroPoint                          // object 5
                         + hexBytes("0400"));                                    // link

    loaded(bytes, [](CArchive& ar) {
        // Loading has to count classes too. If the reader numbered objects alone, the first child
        // would not be 4 and the link would resolve to something else.
        std::unique_ptr<TestNode> back(static_cast<TestNode*>(ar.ReadNewObject(RUNTIME_CLASS(TestNode))));
        ASSERT_EQ(back->children.size(), 2u);
        EXPECT_EQ(back->name, QStringLiteral("n"));
        EXPECT_TRUE(back->children[1]->IsKindOf(RUNTIME_CLASS(TestPoint)));
        EXPECT_EQ(back->link, back->children[0]);
    });
}

// An object is numbered before its fields, so a field may name the object
// itself.
TEST_F(ArchiveObjects, ObjectMayReferToItself)
{
    // The node is number 2 as soon as its tag is written, so its own link, the last field, comes
    // out as 0200 instead of starting the node again without end.
    TestNode node;
    node.link = &node;
    const QByteArray bytes = stored([&](CArchive& ar) { ar << &node; });
    EXPECT_EQ(bytes, hexBytes("FFFF 0100 0800") + "TestNode" + hexBytes("FF FEFF 00 0000 0200"));
    node.link = nullptr;
    loaded(bytes, [](CArchive& ar) {
        std::unique_ptr<TestNode> back(static_cast<TestNode*>(ar.ReadNewObject(nullptr)));
        // The link was resolved while the node was still being read, so the reader must enter an
        // object in its table before reading the fields.
        EXPECT_EQ(back->link, back.get());
    });
}

// Numbers from 0x7FFF on are written as 0x7FFF and a u32; classes carry the
// top bit there.
TEST_F(ArchiveObjects, LargeIndexForm)
{
    std::vector<std::unique_ptr<TestPoint>> points;
    // Uses up the remaining short numbers: the class is 1 and the 0x7FFD points run from 2 to
    // 0x7FFE. The next class then lands exactly on 0x7FFF, the first number needing the large
    // form.
    for (int i = 0; i < 0x7FFD; ++i) // objects 2 .. 0x7FFE
        points.push_back(std::make_unique<TestPoint>(i, 0));
    TestFixed fixedA, fixedB; // class 0x7FFF, objects 0x8000 and 0x8001

    const QByteArray bytes = stored([&](CArchive& ar) {
        for (const auto& p : points)
            ar << p.get();
        // Covers both sides of the boundary. The second fixed object names class 0x7FFF as the u32
        // 0x80007FFF, the last point still fits in two bytes as 0x7FFE, and object 0x8000 needs
        // the large form because its short form would read as a class tag.
        ar << &fixedA << &fixedB << points.back().get() << &fixedA;
    });
    const QByteArray tail = hexBytes("FFFF 0100 0900") + "TestFixed" + hexBytes("00")
                            + hexBytes("FF7F FF7F0080 00") // class 0x7FFF by the large form
                            + hexBytes("FE7F")             // object 0x7FFE
                            + hexBytes("FF7F 00800000");   // object 0x8000
    // Only the end is compared, since everything before it is the long run of points.
    EXPECT_TRUE(bytes.endsWith(tail));

    loaded(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> read;
        // Takes the points and both fixed objects as new objects. The two references that follow
        // are read with ReadObject, because ReadNewObject refuses a back reference.
        for (std::size_t i = 0; i < points.size() + 2; ++i)
            read.emplace_back(ar.ReadNewObject(nullptr));
        EXPECT_EQ(ar.ReadObject(nullptr), read[points.size() - 1].get());
        // Position 0x7FFD in the list is object 0x8000, not 0x7FFF, because the class took that
        // number in between.
        EXPECT_EQ(ar.ReadObject(nullptr), read[points.size()].get());
        EXPECT_TRUE(read.back()->IsKindOf(RUNTIME_CLASS(TestFixed)));
        EXPECT_EQ(static_cast<TestPoint*>(read[0x7FFC].get())->x, 0x7FFC);
    });
}

// The base reads the schema and hands it back; the subclass reads it again.
TEST_F(ArchiveObjects, SchemaIsReadByBaseAndSubclass)
{
    struct Case
    {
        std::uint32_t schema;
        const char* fields;
        std::int32_t b, c;
    };
    // The first field is present in every case, the second is missing at 20 and the third at 21
    // and below. A field missing from the data comes back as -1, not as the 8 or 9 the stored
    // object held.
    const Case cases[] = {
        {25, "07000000 08000000 09000000", 8, 9},
        {22, "07000000 08000000 09000000", 8, 9},
        {21, "07000000 08000000", 8, -1},
        {20, "07000000", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        TestDerived object;
        object.a = 7;
        object.b = 8;
        object.c = 9;
        QByteArray bytes;
        {
            // Covers both classes, as each of them picks its fields by the schema. The block ends
            // the override object's life before loading starts, so the load runs after it is gone.
            platform::classlib::SchemaOverride older({RUNTIME_CLASS(TestBase), RUNTIME_CLASS(TestDerived)},
                                                     VERSIONABLE_SCHEMA | c.schema);
            bytes = stored([&](CArchive& ar) { ar << &object; });
        }
        // The schema is stored as two bytes without the versionable flag: 25 gives 19 00. The 0B00
        // after it is the length of the 11-letter class name.
        EXPECT_EQ(bytes, hexBytes("FFFF") + QByteArray(1, char(c.schema)) + hexBytes("00 0B00")
                             + "TestDerived" + hexBytes(c.fields));
        loaded(bytes, [&](CArchive& ar) {
            TestDerived* back = nullptr;
            ar >> back;
            std::unique_ptr<TestDerived> own(back);
            EXPECT_EQ(back->a, 7);
            EXPECT_EQ(back->b, c.b);
            EXPECT_EQ(back->c, c.c);
            EXPECT_EQ(ar.GetObjectSchema(), CArchive::kNoObjectSchema) << "restored after the object";
        });
    }
}

// An object read among another's fields (a floor's shape) leaves the outer
// object's schema in force for the subclass readers that follow.
TEST_F(ArchiveObjects, NestedObjectKeepsTheOuterSchema)
{
    TestDerived inner;
    inner.c = 3;
    const QByteArray bytes = stored([&](CArchive& ar) { ar << &inner; });
    loaded(bytes, [](CArchive& ar) {
        // Schema 21 has no third field. Had the inner object been read under it, the value would
        // be -1 and its last four bytes would stay unread.
        ar.SetObjectSchema(21); // as an outer reader hands its schema back
        std::unique_ptr<CObject> object(ar.ReadNewObject(RUNTIME_CLASS(TestDerived)));
        EXPECT_EQ(static_cast<TestDerived*>(object.get())->c, 3) << "read under its own schema 25";
        EXPECT_EQ(ar.GetObjectSchema(), 21u);
        // Asking for the schema also clears it, which is why a reader that wants to leave it for a
        // subclass has to set it again.
        EXPECT_EQ(ar.GetObjectSchema(), CArchive::kNoObjectSchema) << "taken by asking";
    });
}

TEST_F(ArchiveObjects, LaterObjectsOfAClassGetTheSchemaStoredWithIt)
{
    // The second object's tag names only the class and carries no schema, so the reader must
    // remember 20 along with the class. Read under a newer schema, the second object would expect
    // fields that the data does not hold.
    TestDerived first, second;
    QByteArray bytes;
    {
        platform::classlib::SchemaOverride older({RUNTIME_CLASS(TestBase), RUNTIME_CLASS(TestDerived)},
                                                 VERSIONABLE_SCHEMA | 20);
        bytes = stored([&](CArchive& ar) { ar << &first << &second; });
    }
    loaded(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> a(ar.ReadNewObject(nullptr));
        std::unique_ptr<CObject> b(ar.ReadNewObject(nullptr));
        EXPECT_EQ(static_cast<TestDerived*>(b.get())->b, -1);
    });
}

TEST_F(ArchiveObjects, NonVersionableClassRefusesAnotherSchema)
{
    // The two inputs differ only in the stored schema, 1 and 2, so the schema alone decides
    // between a loaded value of 5 and an exception.
    const QByteArray same = hexBytes("FFFF 0100 0900") + "TestFixed" + hexBytes("05");
    loaded(same, [](CArchive& ar) {
        std::unique_ptr<CObject> object(ar.ReadNewObject(nullptr));
        EXPECT_EQ(static_cast<TestFixed*>(object.get())->value, 5);
    });
    const QByteArray other = hexBytes("FFFF 0200 0900") + "TestFixed" + hexBytes("05");
    EXPECT_EQ(loadFailure(other, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badSchema);
}

TEST_F(ArchiveObjects, HostileReferencesThrow)
{
    // Cases that start with this point have class 1 and object 2 in the table, which leaves 3 as
    // the first number not yet given.
    const QByteArray point = hexBytes("FFFF 0100 0900") + "TestPoint" + QByteArray(16, '\0');
    // Reads until something throws, so a case may hold valid objects before the bad reference.
    // Each object returned belongs to the caller and is deleted at once.
    const auto any = [](CArchive& ar) {
        for (;;)
            delete ar.ReadNewObject(nullptr);
    };
    struct Case
    {
        const char* what;
        QByteArray bytes;
        CArchiveException::Cause cause;
    };
    // The tag's top bit must agree with what the number stands for: 0100 asks for object 1, which
    // is a class, and 0280 asks for class 2, which is an object. 0200 is a valid reference, but an
    // owner may not take it, since the object would then have two owners.
    const Case cases[] = {
        {"unknown class", hexBytes("FFFF 0100 0500") + "Nope!", CArchiveException::badClass},
        {"empty class name", hexBytes("FFFF 0100 0000"), CArchiveException::badClass},
        {"class name too long", hexBytes("FFFF 0100 4000") + QByteArray(64, 'A'),
         CArchiveException::badClass},
        {"class that cannot be created", hexBytes("FFFF 0100 0C00") + "TestAbstract",
         CArchiveException::badClass},
        {"the root class", hexBytes("FFFF 0100 0700") + "CObject", CArchiveException::badClass},
        {"class name cut short", hexBytes("FFFF 0100 0900") + "Test", CArchiveException::endOfFile},
        {"object index never given", hexBytes("0500"), CArchiveException::badIndex},
        {"large object index never given", hexBytes("FF7F 00000100"), CArchiveException::badIndex},
        {"class index 0", hexBytes("0080"), CArchiveException::badIndex},
        {"class index never given", point + hexBytes("0380"), CArchiveException::badIndex},
        {"object index naming a class", point + hexBytes("0100"), CArchiveException::badIndex},
        {"class index naming an object", point + hexBytes("0280"), CArchiveException::badIndex},
        {"back reference given to an owner", point + hexBytes("0200"), CArchiveException::badIndex},
        {"fields cut short", point.left(point.size() - 1), CArchiveException::endOfFile},
        {"tag cut short", hexBytes("FF"), CArchiveException::endOfFile},
        {"nothing", QByteArray(), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadFailure(c.bytes, any), c.cause) << c.what;
}

// An object that fails to load is dropped with everything it had read, so a
// reader that catches the error and goes on cannot reach any of them.
TEST_F(ArchiveObjects, FailedObjectTakesWhatItReadWithIt)
{
    // The node promises two children and the second has an unknown class. The tags on the last
    // line are not part of the node; they are what a caller reads on meeting after the failure.
    const QByteArray bytes = hexBytes("FFFF 0100 0800") + "TestNode" // class 1, object 2
                             + hexBytes("FF FEFF 00 0200")
                             + hexBytes("FFFF 0100 0900") + "TestPoint" + QByteArray(16, '\0') // 3, 4
                             + hexBytes("FFFF 0100 0500") + "Nope!" // the second child fails
                             + hexBytes("0400 0200 0380") + QByteArray(16, '\0');
    CMemFile file(bytes);
    // One archive serves all the reads, because the test is about what its table still holds after
    // an exception.
    CArchive ar(&file, CArchive::load);
    const auto causeOf = [&] {
        try {
            ar.ReadObject(nullptr);
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return CArchiveException::none;
    };
    // Each call reads one tag and goes on where the last one stopped: the broken node, then 0400
    // for its first child, then 0200 for the node itself.
    EXPECT_EQ(causeOf(), CArchiveException::badClass);
    EXPECT_EQ(causeOf(), CArchiveException::badIndex) << "the child read before the failure";
    EXPECT_EQ(causeOf(), CArchiveException::badIndex) << "the failed object itself";
    // Tag 0380 uses class 3, first met inside the failed node. Dropping the objects must leave
    // classes in place, or later objects of that class could not be read.
    std::unique_ptr<CObject> point(ar.ReadNewObject(nullptr)); // its class stays known
    ASSERT_TRUE(point);
    EXPECT_TRUE(point->IsKindOf(RUNTIME_CLASS(TestPoint)));
}

TEST_F(ArchiveObjects, ABackReferenceToAForgottenObjectThrows)
{
    // A reader that copies the point it read and deletes it; the data then refers back to it.
    const QByteArray bytes = hexBytes("FFFF 0100 0900") + "TestPoint" + QByteArray(16, '\0') + hexBytes("0200");
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    {
        std::unique_ptr<CObject> point(ar.ReadNewObject(RUNTIME_CLASS(TestPoint)));
        ASSERT_TRUE(point);
        // The archive is told before the point is deleted at the end of the block. Otherwise its
        // table would still hold a pointer to freed memory when the data names object 2 again.
        ar.ForgetObject(point.get());
    }
    try {
        ar.ReadObject(nullptr);
        FAIL() << "a back reference to a forgotten object was given";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(ArchiveObjects, RequestedClassIsEnforced)
{
    const QByteArray point = hexBytes("FFFF 0100 0900") + "TestPoint" + QByteArray(16, '\0');
    EXPECT_EQ(loadFailure(point, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(TestNode)); }),
              CArchiveException::badClass);
    // The check also applies to back references: object 2 exists but is a point, so asking for a
    // node must fail rather than return a pointer of the wrong type.
    EXPECT_EQ(loadFailure(point + hexBytes("0200"),
                          [](CArchive& ar) {
                              std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(TestPoint)));
                              ar.ReadObject(RUNTIME_CLASS(TestNode));
                          }),
              CArchiveException::badClass);
}

// Objects nested deeper than the archive accepts stop with an error, not a
// stack overflow.
TEST_F(ArchiveObjects, NestingDepthIsLimited)
{
    // Builds depth + 1 nodes, each the only child of the one before. Children are stored ahead of
    // the link, so the links of the outer nodes pile up after the innermost one: a depth of 2
    // gives three nodes and two trailing nulls.
    const auto nested = [](int depth) {
        QByteArray bytes = hexBytes("FFFF 0100 0800") + "TestNode" + hexBytes("FF FEFF 00 0100");
        for (int i = 1; i < depth; ++i)
            bytes += hexBytes("0180 FF FEFF 00 0100");
        bytes += hexBytes("0180 FF FEFF 00 0000 0000"); // innermost: no children, no link
        for (int i = 0; i < depth; ++i)
            bytes += hexBytes("0000");                   // the links of the outer nodes
        return bytes;
    };
    // This is exactly kMaxObjectDepth nodes and must load; the next check adds a single node and
    // must fail.
    loaded(nested(CArchive::kMaxObjectDepth - 1),
           [](CArchive& ar) { delete ar.ReadNewObject(nullptr); });
    EXPECT_EQ(loadFailure(nested(CArchive::kMaxObjectDepth),
                          [](CArchive& ar) { delete ar.ReadNewObject(nullptr); }),
              CArchiveException::genericException);
}

TEST_F(ArchiveObjects, ObjectsWithoutArchiveFormAreNotWritten)
{
    // Storing refuses this class with the same cause that loading gives for its name, so the error
    // appears when the data is written and not when it is read back.
    TestAbstract object;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar << &object;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

} // namespace
