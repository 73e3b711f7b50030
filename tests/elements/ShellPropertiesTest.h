// The fixture of the property handlers' tests over the shell fixture's model: the resource
// library's dialogs answered as a user would, the defaults a confirmed dialog writes recorded,
// objects joined as a user's input joins them, and the live objects of a kind.
#pragma once

#include "elements/PropertyDialogTest.h"
#include "elements/ceiling/ShellFixture.h"

#include <memory>
#include <vector>

namespace elementtest {

class ShellPropertiesTest : public shelltest::ShellTest, public DialogAnswers
{
protected:
    void SetUp() override
    {
        resources.Load();
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    void TearDown() override { resources.Unload(); }

    // The object joins the list in an undo step of its own.
    template <class T>
    T* addTo(std::unique_ptr<T> object)
    {
        list().NextStep();
        object->SetBornAtLast(list());
        return add(std::move(object));
    }
    template <class T>
    std::vector<T*> live()
    {
        std::vector<T*> out;
        for (skPrimitive* member : list().GetAliveMembers())
            if (auto* object = dynamic_cast<T*>(member))
                out.push_back(object);
        return out;
    }

    ResourceDialogs resources;
    RecordedDefaults defaults;
};

} // namespace elementtest
