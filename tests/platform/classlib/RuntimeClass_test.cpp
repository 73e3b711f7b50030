// Run-time class records, creation by class name and schema overrides.
#include "TestClasses.h"

#include "platform/classlib/SchemaOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using platform::classlib::ResetSchemas;
using platform::classlib::SchemaOverride;

class RuntimeClass : public ::testing::Test
{
protected:
    // Schemas are kept in class records that all tests of the program share, so they are put back
    // even when a test fails halfway.
    void TearDown() override { ResetSchemas(); }
};

TEST_F(RuntimeClass, KindQueriesFollowTheBaseChain)
{
    TestDerived derived;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(TestDerived)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(TestBase)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(TestPoint)));
    // Asked through a reference to the base, the object must still give the record of its real
    // class.
    const CObject& asObject = derived;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(TestDerived));
    EXPECT_STREQ(asObject.GetRuntimeClass()->GetClassName(), "TestDerived");
    EXPECT_EQ(RUNTIME_CLASS(TestDerived)->GetBaseClass(), RUNTIME_CLASS(TestBase));
}

TEST_F(RuntimeClass, CreationByName)
{
    // The caller owns the created object. The assertion comes first because the next line uses the
    // pointer.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("TestDerived"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(TestDerived));
    EXPECT_EQ(CRuntimeClass::FromName("TestPoint"), RUNTIME_CLASS(TestPoint));

    EXPECT_EQ(CRuntimeClass::FromName("testpoint"), nullptr) << "names are case-sensitive";
    // Creation answers null instead of throwing, both for an unknown name and for classes that
    // exist but cannot be created, such as TestAbstract, which is declared as dynamic only.
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("TestAbstract"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObject"), nullptr);
}

// Registration happens while the program starts, before any class is used.
TEST_F(RuntimeClass, ClassesAreRegisteredAtStartUp)
{
    const auto classes = CRuntimeClass::RegisteredClasses();
    for (const char* name : {"TestPoint", "TestBase", "TestDerived", "TestNode", "TestFixed"}) {
        EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
                                [&](const CRuntimeClass* c) {
                                    // Comparing through string_view compares the characters; two
                                    // plain char pointers would compare addresses.
                                    return std::string_view(c->GetClassName()) == name;
                                }))
            << name;
    }
}

TEST_F(RuntimeClass, SchemaAndVersionableFlag)
{
    // The schema holds the versionable flag together with the number, and GetSchemaNumber leaves
    // the flag out. TestFixed is registered with a plain 1 and so is not versionable, though it
    // can be serialized.
    EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 25);
    EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchemaNumber(), 25);
    EXPECT_TRUE(RUNTIME_CLASS(TestBase)->IsVersionable());
    EXPECT_FALSE(RUNTIME_CLASS(TestFixed)->IsVersionable());
    EXPECT_TRUE(RUNTIME_CLASS(TestFixed)->IsSerializable());
    EXPECT_FALSE(RUNTIME_CLASS(TestAbstract)->IsSerializable());
}

TEST_F(RuntimeClass, OverrideSetsAGroupAndRestoresIt)
{
    {
        // Each class has its own schema, so TestDerived keeps 25 although its base is set to 17.
        SchemaOverride old({RUNTIME_CLASS(TestBase), RUNTIME_CLASS(TestPoint)}, VERSIONABLE_SCHEMA | 17);
        EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 17);
        EXPECT_EQ(RUNTIME_CLASS(TestPoint)->GetSchema(), VERSIONABLE_SCHEMA | 17);
        EXPECT_EQ(RUNTIME_CLASS(TestDerived)->GetSchema(), VERSIONABLE_SCHEMA | 25) << "not in the group";
        {
            // TestBase is named twice on purpose. The 18 set for it must not be taken as the value
            // to restore: after the scope it has to be 17 again, the value of the outer override.
            SchemaOverride older({RUNTIME_CLASS(TestBase), RUNTIME_CLASS(TestBase)}, VERSIONABLE_SCHEMA | 18);
            EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 18);
        }
        EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 17);
    }
    EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 25);
    EXPECT_EQ(RUNTIME_CLASS(TestPoint)->GetSchema(), VERSIONABLE_SCHEMA | 1);

    // The exception leaves the scope before any ordinary end, so the schema must be restored by
    // the destructor while the stack unwinds.
    try {
        SchemaOverride old({RUNTIME_CLASS(TestBase)}, VERSIONABLE_SCHEMA | 17);
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 25);
}

TEST_F(RuntimeClass, ResetPutsBackTheRegisteredSchemas)
{
    // Set directly, with no override object to undo it, these values stay until ResetSchemas
    // brings back the registered 25 and 1.
    RUNTIME_CLASS(TestBase)->SetSchema(VERSIONABLE_SCHEMA | 18);
    RUNTIME_CLASS(TestFixed)->SetSchema(3);
    ResetSchemas();
    EXPECT_EQ(RUNTIME_CLASS(TestBase)->GetSchema(), VERSIONABLE_SCHEMA | 25);
    EXPECT_EQ(RUNTIME_CLASS(TestFixed)->GetSchema(), 1u);
}

} // namespace
