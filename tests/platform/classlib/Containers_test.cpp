// Object arrays and lists: their archive form and their positions.
#include "ArchiveTesting.h"
#include "TestClasses.h"

#include "platform/classlib/TypedPtr.h"
#include "platform/classlib/ValueArray.h"

#include <QList>

#include <list>
#include <memory>
#include <random>

namespace {

using PointArray = CTypedPtrArray<CObArray, TestPoint*>;
using PointList = CTypedPtrList<CObList, TestPoint*>;

// The elements must be heap objects that stand in the array once each. Null elements need no test,
// as delete ignores null, and RemoveAll then drops the pointers to the deleted objects.
void deleteElements(CObArray& array)
{
    for (CObject* object : array)
        delete object;
    array.RemoveAll();
}

// Each object is unlinked before it is deleted, so the list never holds a pointer to a deleted
// one.
void deleteElements(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The object array form of the part file blocks: count, then each element as
// a first object of its class, a later object of it, or null.
TEST(Containers, ObjectArrayForm)
{
    // These live on the stack, so neither container may delete them: the containers hold pointers
    // and do not own what they point to.
    TestPoint a(1, 0), b(2, 0);
    PointArray array;
    array.Add(&a);
    array.Add(nullptr);
    array.Add(&b);
    const QByteArray bytes = stored([&](CArchive& ar) { array.Serialize(ar); });
    // After the count 3, FFFF announces a new class with schema 1 and a name of 9 characters,
    // followed by x and y. 0000 is the null element. 0180 is 8001 with its low byte first: class
    // number 1 again, so the name is not repeated.
    EXPECT_EQ(bytes, hexBytes("0300 FFFF 0100 0900") + "TestPoint"
                         + hexBytes("000000000000F03F 0000000000000000"
                                    "0000"
                                    "0180 0000000000000040 0000000000000000"));

    PointList list;
    list.AddTail(&a);
    list.AddTail(nullptr);
    list.AddTail(&b);
    EXPECT_EQ(stored([&](CArchive& ar) { list.Serialize(ar); }), bytes) << "lists share the form";

    loaded(bytes, [](CArchive& ar) {
        PointArray back;
        back.Add(nullptr); // loading replaces what was there
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 3);
        EXPECT_EQ(back[0]->x, 1.0);
        EXPECT_EQ(back[1], nullptr);
        EXPECT_EQ(back[2]->x, 2.0);
        // Loading created these objects on the heap, and the array does not delete them when it
        // goes.
        deleteElements(back);
    });
    loaded(bytes, [](CArchive& ar) {
        PointList back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetCount(), 3);
        EXPECT_EQ(back.GetTail()->x, 2.0);
        deleteElements(back);
    });
}

// FFFF in place of a 16-bit count says that a 32-bit count follows, so the first input claims
// 4294967295 elements and holds one. In the second, the last 0200 refers back to object 2: the
// class took number 1 and the point number 2.
TEST(Containers, HostileArraysFail)
{
    // A complete first object: the new class mark, schema 1, the name, and 16 zero bytes for x and
    // y.
    const QByteArray point = hexBytes("FFFF 0100 0900") + "TestPoint" + QByteArray(16, '\0');
    // Elements read before the failure stay in the array, so they are deleted here. The exception
    // goes on to loadFailure, which compares its cause.
    const auto readArray = [](CArchive& ar) {
        CObArray array;
        try {
            array.Serialize(ar);
        } catch (...) {
            deleteElements(array);
            throw;
        }
    };
    // A count far beyond the data runs out of data, not memory.
    EXPECT_EQ(loadFailure(hexBytes("FFFF FFFFFFFF") + point, readArray), CArchiveException::endOfFile);
    // One object in two elements would have two owners.
    EXPECT_EQ(loadFailure(hexBytes("0200") + point + hexBytes("0200"), readArray),
              CArchiveException::badIndex);
}

TEST(Containers, ArrayIndexing)
{
    TestPoint a, b, c;
    CObArray array;
    array.Add(&a);
    // Two copies of b go in front, giving b b a. The next insertion is at index 3, equal to the
    // size, which appends: b b a c.
    array.InsertAt(0, &b, 2);
    array.InsertAt(3, &c);
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[0], &b);
    EXPECT_EQ(array[3], &c);
    // Takes out two elements from index 1 on, the second b and a, and leaves b c.
    array.RemoveAt(1, 2);
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array[1], &c);
    // Append returns the index of the first element added, here the old size 2. Appending the
    // array to itself must copy only the two elements it had before, giving b c b c.
    EXPECT_EQ(array.Append(array), 2);
    EXPECT_EQ(array.GetSize(), 4);
    array.SetSize(5);
    EXPECT_EQ(array[4], nullptr);

    // With 5 elements the valid indexes are 0 to 4. InsertAt would also take 5, the end, so 6 is
    // its first bad index, and removing two from 4 would reach past the end.
    EXPECT_THROW(array.GetAt(5), CInvalidArgException);
    EXPECT_THROW(array.GetAt(-1), CInvalidArgException);
    EXPECT_THROW(array.SetAt(5, &a), CInvalidArgException);
    EXPECT_THROW(array.InsertAt(6, &a), CInvalidArgException);
    EXPECT_THROW(array.RemoveAt(4, 2), CInvalidArgException);
}

TEST(Containers, ListPositions)
{
    TestPoint a, b, c, d;
    CObList list;
    // A position must stay valid while neighbours are inserted around it: pb is used for two
    // insertions and for the removal further down.
    const POSITION pb = list.AddTail(&b);
    list.InsertBefore(pb, &a);
    const POSITION pd = list.InsertAfter(pb, &d);
    list.InsertBefore(pd, &c);

    std::vector<CObject*> order;
    // GetNext returns the object at p and moves p on; p becomes null after the last object, which
    // ends the loop.
    for (POSITION p = list.GetHeadPosition(); p;)
        order.push_back(list.GetNext(p));
    EXPECT_EQ(order, (std::vector<CObject*>{&a, &b, &c, &d}));
    order.clear();
    for (POSITION p = list.GetTailPosition(); p;)
        order.push_back(list.GetPrev(p));
    EXPECT_EQ(order, (std::vector<CObject*>{&d, &c, &b, &a}));

    EXPECT_EQ(list.Find(&c), list.FindIndex(2));
    // The search begins after the given position, so a, which stands at the head, is not found
    // from there.
    EXPECT_EQ(list.Find(&a, list.GetHeadPosition()), nullptr);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    // Without b the list is a c d, and replacing the head makes it d c d. RemoveTail leaves d c,
    // and adding the list to its own head gives d c d c, with d at index 2.
    list.RemoveAt(pb);
    list.SetAt(list.GetHeadPosition(), &d);
    EXPECT_EQ(list.GetHead(), &d);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.RemoveTail(), &d);
    EXPECT_EQ(list.GetTail(), &c);
    list.AddHead(list);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), &d);

    // A null position is refused here, whereas InsertBefore and InsertAfter accept one, as the
    // next test uses.
    EXPECT_THROW(list.SetAt(nullptr, &a), CInvalidArgException);
    EXPECT_THROW(list.RemoveAt(nullptr), CInvalidArgException);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.GetHead(), CInvalidArgException);
    EXPECT_THROW(list.RemoveTail(), CInvalidArgException);
}

// The list takes its links from blocks and reuses unlinked ones: a long run of
// links and unlinks at random places, emptying the list now and then, keeps the
// same members in the same order as a standard list.
TEST(Containers, ListReusesItsLinksInOrder)
{
    std::vector<TestPoint> points(64);
    CObList list;
    std::list<CObject*> expected;
    // The fixed seed gives the same steps in every run, so a failing step can be repeated.
    std::mt19937 random(7);
    const auto members = [&list] {
        std::vector<CObject*> order;
        for (POSITION p = list.GetHeadPosition(); p;)
            order.push_back(list.GetNext(p));
        return order;
    };
    for (int step = 0; step < 20500; ++step) {
        // The whole order is compared at steps 998, 1998 and so on, just before the step that
        // empties the list. The count is compared after every step.
        if (step % 1000 == 998)
            ASSERT_EQ(members(), std::vector<CObject*>(expected.begin(), expected.end())) << step;
        // An empty list would mean a remainder by zero, so the index is 0 then. FindIndex gives
        // null for it, and the iterator is the end.
        const std::size_t at = expected.empty() ? 0 : random() % expected.size();
        POSITION position = list.FindIndex(qsizetype(at));
        auto it = std::next(expected.begin(), std::ptrdiff_t(at));
        CObject* object = &points[random() % points.size()];
        // Two of three random choices insert, so the list tends to grow. It is emptied for the
        // last time at step 19999, which leaves 500 steps to fill it again.
        switch (step % 1000 == 999 ? 3 : random() % 3) {
        case 0:
            list.InsertBefore(position, object);
            // The position is null only when the list is empty, and the object then becomes its
            // only member.
            expected.insert(position ? it : expected.begin(), object);
            break;
        case 1:
            list.InsertAfter(position, object);
            expected.insert(position ? std::next(it) : expected.end(), object);
            break;
        case 2:
            // RemoveAt throws for a null position, and erasing the end iterator is undefined.
            if (position) {
                list.RemoveAt(position);
                expected.erase(it);
            }
            break;
        default:
            list.RemoveAll();
            expected.clear();
        }
        ASSERT_EQ(list.GetCount(), qsizetype(expected.size()));
    }
    EXPECT_EQ(members(), std::vector<CObject*>(expected.begin(), expected.end()));
    // Makes sure that the last comparison was of a list of some length, not of one that is nearly
    // empty.
    EXPECT_GT(expected.size(), 100u);
}

} // namespace

namespace {

struct Corner
{
    double x = 0;
    double y = 0;
    bool operator==(const Corner&) const = default;
};
// Two doubles with no tag or count of their own, 16 bytes for a corner.
CArchive& operator<<(CArchive& ar, const Corner& c)
{
    return ar << c.x << c.y;
}
CArchive& operator>>(CArchive& ar, Corner& c)
{
    return ar >> c.x >> c.y;
}

// Wire numbers (int32) and picture corners (16-byte records) in the value
// array form.
TEST(Containers, ValueArrayForm)
{
    using platform::classlib::SerializeValueArray;
    // Unlike objects, values carry no class tags: the count 0200 is followed directly by 07000000
    // and FFFFFFFF, which is -1.
    std::vector<std::int32_t> numbers = {7, -1};
    QList<Corner> corners = {{1, 2}};
    const QByteArray bytes = stored([&](CArchive& ar) {
        SerializeValueArray(ar, numbers);
        SerializeValueArray(ar, corners);
    });
    EXPECT_EQ(bytes, hexBytes("0200 07000000 FFFFFFFF 0100 000000000000F03F 0000000000000040"));

    loaded(bytes, [&](CArchive& ar) {
        // The 99 must be gone after loading, not stand in front of the values read.
        std::vector<std::int32_t> numbersBack = {99};
        QList<Corner> cornersBack;
        SerializeValueArray(ar, numbersBack);
        SerializeValueArray(ar, cornersBack);
        EXPECT_EQ(numbersBack, numbers);
        EXPECT_EQ(cornersBack, corners);
    });

    // The 32-bit count claims 4294967295 numbers and only one follows, so loading must end with
    // endOfFile.
    EXPECT_EQ(loadFailure(hexBytes("FFFF FFFFFFFF 07000000"),
                          [](CArchive& ar) {
                              std::vector<std::int32_t> values;
                              SerializeValueArray(ar, values);
                          }),
              CArchiveException::endOfFile);
}

} // namespace
