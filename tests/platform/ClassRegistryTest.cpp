/*
 * Builds a small family of component classes, registers it afresh for each test and asks the
 * registry about it: which concrete classes derive from a type, how names are looked up and split,
 * what an object is an instance of, and how clashing registrations end. Since the registry knows a
 * class by its registered base and interfaces, the fixture's registrations mirror the C++
 * declarations. Several tests go through the game's helper functions, which take the registry as
 * an argument.
 */
#include "platform/ClassRegistry.h"

#include <gtest/gtest.h>

#include "app/AssemblyExtensions.h"
#include "app/ReflectionUtils.h"
#include "platform/Log.h"

namespace platform {
namespace {

// The pure virtual Run makes this class abstract, which is why it is missing from the lists of
// concrete subclasses.
class Base : public Component {
public:
    virtual void Run() = 0;
};
class C1 : public Base {
public:
    void Run() override {}
};
class C2 : public Base {
public:
    void Run() override {}
};
class C3 : public C1 {};
class Unrelated : public Component {};
// Stands outside the Component tree, so a class is tied to it by Implements and not by its
// registered base.
class ITrackable {
public:
    virtual ~ITrackable() = default;
};
class Tracked : public Component, public ITrackable {};

// Each instance of the template is a separate type with its own registration; the name given to
// Generic is what lets an instance be found by its template.
template <class T>
class Holder : public Component {};
class IntHolder : public Holder<int> {};
class FromIntHolder : public IntHolder {};

class ClassRegistryTest : public ::testing::Test {
protected:
    // C2 is registered before C1 so that registration order differs from name order, and a list
    // that came out sorted would fail. A base is registered ahead of the classes that name it.
    ClassRegistryTest() {
        classes.Register<Component>("Platform.Component");
        classes.Register<Base, Component>("Tests.Base");
        classes.Register<C2, Base>("Tests.C2");
        classes.Register<Unrelated, Component>("Tests.Unrelated");
        classes.Register<C1, Base>("Tests.C1");
        classes.Register<C3, C1>("Tests.Deep.C3");
        classes.RegisterInterface<ITrackable>("Tests.ITrackable");
        classes.Register<Tracked, Component>("Tests.Tracked").Implements<ITrackable>();
        classes.Register<Holder<int>, Component>("Tests.Holder[System.Int32]")
            .Generic("Tests.Holder");
        classes.Register<IntHolder, Holder<int>>("Tests.IntHolder");
        classes.Register<FromIntHolder, IntHolder>("Tests.FromIntHolder");
    }
    static std::vector<std::string> Names(const std::vector<const ClassInfo*>& p_list) {
        std::vector<std::string> out;
        for (const auto* c : p_list)
            out.push_back(c->fullName);
        return out;
    }
    ClassRegistry classes;
};

TEST_F(ClassRegistryTest, ConcreteSubclassesComeInRegistrationOrderWithoutTheAbstractBase) {
    EXPECT_EQ(Names(classes.ConcreteSubclassesOf<Base>()),
              (std::vector<std::string>{"Tests.C2", "Tests.C1", "Tests.Deep.C3"}));
    EXPECT_EQ(Names(classes.ConcreteSubclassesOf<C1>()),
              (std::vector<std::string>{"Tests.C1", "Tests.Deep.C3"}))
        << "a concrete class counts itself";
    EXPECT_EQ(Names(classes.ConcreteSubclassesOf<ITrackable>()),
              (std::vector<std::string>{"Tests.Tracked"}));
}

TEST_F(ClassRegistryTest, GetClassesAssignableToIsLazyAndFollowsLaterRegistrations) {
    // The view is taken before C4 exists in the registry, yet the loop below must meet C4, so the
    // classes are looked up when the view is walked.
    auto view = game::AssemblyExtensions::GetClassesAssignableTo<Base>(classes);
    class C4 : public Base {
        void Run() override {}
    };
    classes.Register<C4, Base>("Tests.C4");
    std::vector<std::string> names;
    for (const ClassInfo& c : view)
        names.push_back(c.ShortName());
    EXPECT_EQ(names, (std::vector<std::string>{"C2", "C1", "C3", "C4"}));
}

TEST_F(ClassRegistryTest, LooksClassesUpByTypeAndName) {
    ASSERT_NE(classes.Find<C3>(), nullptr);
    EXPECT_EQ(classes.Find<C3>()->ShortName(), "C3");
    EXPECT_EQ(classes.Find<C3>()->Namespace(), "Tests.Deep");
    EXPECT_EQ(classes.FindByName("Tests.Deep.C3"), classes.Find<C3>());
    EXPECT_EQ(classes.FindByShortName("C3"), classes.Find<C3>());
    EXPECT_EQ(classes.FindByName("Tests.Nope"), nullptr);
    // The last dot of this full name lies inside the brackets, so the split has to be made at the
    // last dot before them: Tests and Holder[System.Int32].
    EXPECT_EQ(classes.Find<Holder<int>>()->ShortName(), "Holder[System.Int32]");
    EXPECT_EQ(classes.Find<Holder<int>>()->Namespace(), "Tests");
    EXPECT_EQ(game::ReflectionUtils::GetTypeByName(classes, "Tests.C1"), classes.Find<C1>());
    // This lookup takes full names alone, unlike FindByShortName above, which finds a class by C3.
    EXPECT_EQ(game::ReflectionUtils::GetTypeByName(classes, "C1"), nullptr);
    EXPECT_EQ(game::ReflectionUtils::GetTypeNameWithoutAssembly("Tests.Deep.C3"), "C3");
    EXPECT_EQ(game::ReflectionUtils::GetTypeNameWithoutAssembly("NoDots"), "NoDots");
    // With GCC and Clang on most platforms typeid(int).name() is just i, so the check after this
    // one asks for a readable form of the name.
    EXPECT_EQ(classes.FullNameOf(typeid(Tracked)), "Tests.Tracked");
    EXPECT_NE(classes.FullNameOf(typeid(int)).find("int"), std::string::npos)
        << "unregistered types fall back to the compiler's name";
}

TEST_F(ClassRegistryTest, InstancesAreRecognisedThroughBasesAndInterfaces) {
    C3 deep;
    Tracked tracked;
    EXPECT_TRUE(classes.IsInstance(deep, typeid(Base)));
    EXPECT_TRUE(classes.IsInstance(deep, typeid(C1)));
    // C2 and C3 share Base, but neither descends from the other.
    EXPECT_FALSE(classes.IsInstance(deep, typeid(C2)));
    EXPECT_TRUE(classes.IsInstance(tracked, typeid(ITrackable)));
    EXPECT_TRUE(classes.IsAssignableTo(typeid(C3), typeid(Component)));
    // Assignability runs from derived to base, not back.
    EXPECT_FALSE(classes.IsAssignableTo(typeid(Base), typeid(C1)));
}

TEST_F(ClassRegistryTest, AReusedNameIsRefusedAndASecondRegistrationKeepsTheFirst) {
    LogCapture log;
    class Other : public Component {};
    // The name already belongs to C1, so an error is logged and the name goes on leading to C1.
    classes.Register<Other, Component>("Tests.C1");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tests.C1"));
    EXPECT_EQ(classes.FindByName("Tests.C1"), classes.Find<C1>());
    const size_t count = classes.Classes().size();
    // Here the type is the one already known: the count stays the same and the new name is not
    // taken up.
    classes.Register<C1, Base>("Tests.Renamed");
    EXPECT_EQ(classes.Classes().size(), count);
    EXPECT_EQ(classes.Find<C1>()->fullName, "Tests.C1");
}

TEST_F(ClassRegistryTest, IsSubclassOfRawGenericFindsTheNearestTemplateInstance) {
    // Starts as an unrelated class so that both outcomes show: a match overwrites it, and a miss
    // resets it to null.
    const ClassInfo* found = classes.Find<C1>();
    // The walk goes from FromIntHolder through IntHolder to Holder<int>, whose generic name
    // matches.
    EXPECT_TRUE(game::AssemblyExtensions::IsSubclassOfRawGeneric(classes, typeid(FromIntHolder),
                                                                 "Tests.Holder", found));
    EXPECT_EQ(found, classes.Find<Holder<int>>());
    EXPECT_FALSE(game::AssemblyExtensions::IsSubclassOfRawGeneric(classes, typeid(C3),
                                                                  "Tests.Holder", found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ClassRegistryTest, AllTypesAreSortedByNamespaceThenName) {
    const auto all = Names(game::ReflectionUtils::GetAllTypes(classes));
    ASSERT_EQ(all.size(), classes.Classes().size());
    EXPECT_EQ(all.front(), "Platform.Component");
    EXPECT_EQ(all[1], "Tests.Base");
    // Sorting by the whole name would put Tests.Deep.C3 ahead of Tests.Holder; with the namespace
    // compared first, all of Tests precedes Tests.Deep.
    EXPECT_EQ(all.back(), "Tests.Deep.C3");
}

}  // namespace
}  // namespace platform
