/*
 * Checks how reflected data objects turn into JSON snapshots and back, and which values each field
 * type accepts. Sample has fields of many kinds, and the tests bind snapshots into it or call the
 * casts on AbstractData directly. The two routes fail differently: binding logs an error and goes
 * on with the other fields, while a direct cast to a number or a container throws CastError. The
 * fixture supplies the engine and controller through which messages find the class's registered
 * name; the last test does without them.
 */
#include "persistence/AbstractData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

using platform::Json;
using platform::LogLevel;

// A record inside another record. It has only Fields and equality and no ReflectedData base, which
// is enough for it to be bound and cast.
struct Inner {
    int a = 0;
    std::string b;
    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("a", &Inner::a), platform::Field("b", &Inner::b));
    }
    bool operator==(const Inner&) const = default;
};

// The defaults of count, speed and title are not zero or empty, so a test can tell a field that
// was left alone from one that was set to nothing.
class Sample : public ReflectedData<Sample> {
public:
    int count = 1;
    float speed = 0.5f;
    double precise = 0.0;
    bool enabled = false;
    std::string title = "none";
    std::uint8_t small = 0;
    std::vector<int> levels;
    std::vector<std::string> names;
    std::map<std::string, float> weights;
    std::map<int, std::string> byId;
    Inner inner;

    // The names are the JSON keys and their order here is the order in the snapshot, so moving an
    // entry changes the text that the first test expects.
    static constexpr auto Fields() {
        return std::make_tuple(
            platform::Field("count", &Sample::count), platform::Field("speed", &Sample::speed),
            platform::Field("precise", &Sample::precise),
            platform::Field("enabled", &Sample::enabled), platform::Field("title", &Sample::title),
            platform::Field("small", &Sample::small), platform::Field("levels", &Sample::levels),
            platform::Field("names", &Sample::names), platform::Field("weights", &Sample::weights),
            platform::Field("byId", &Sample::byId), platform::Field("inner", &Sample::inner));
    }
};

// A live controller whose engine knows Sample's class, so that messages name it.
class AbstractDataTest : public testing::Test {
protected:
    AbstractDataTest() {
        engine.Service<platform::ClassRegistry>().Register<Sample>("Tests.Sample");
        engine.CreateObject("App").AddComponent<AppController>();
    }

    // Binds one snapshot given as JSON text into a fresh sample.
    Sample Bound(const std::string& p_snapshot) {
        // Starts from the defaults, so whatever the snapshot leaves out or fails to bind still has
        // its default value.
        Sample sample;
        sample.BindFromSnapshot(Json::parse(p_snapshot));
        return sample;
    }

    // Declared before the engine, so it is built first and destroyed last and captures throughout
    // the engine's life.
    platform::LogCapture log;
    platform::Engine engine;
};

TEST_F(AbstractDataTest, SnapshotListsEveryFieldInDeclaredOrder) {
    Sample sample;
    sample.count = 4;
    sample.levels = {1, 2};
    sample.weights = {{"x", 1.5f}};
    sample.byId = {{3, "c"}};
    sample.inner = {9, "q"};
    // JSON keys are text, so the integer key 3 of byId comes out as "3". Fields still at their
    // defaults are written too.
    EXPECT_EQ(sample.GetSnapshot().dump(),
              R"({"count":4,"speed":0.5,"precise":0.0,"enabled":false,"title":"none","small":0,)"
              R"("levels":[1,2],"names":[],"weights":{"x":1.5},"byId":{"3":"c"},)"
              R"("inner":{"a":9,"b":"q"}})");
}

TEST_F(AbstractDataTest, SnapshotBindsBackIntoAnEqualObject) {
    Sample sample;
    // The values are awkward ones to carry through text: negatives, 0.1f, which has no exact
    // binary form, a tiny double, letters outside ASCII, an empty name and the negative key -1.
    sample.count = -3;
    sample.speed = 0.1f;
    sample.precise = 1e-12;
    sample.enabled = true;
    sample.title = "zażółć";
    sample.small = 200;
    sample.levels = {5, 6};
    sample.names = {"a", ""};
    sample.weights = {{"w", 2.0f}};
    sample.byId = {{-1, "minus"}, {7, "seven"}};
    sample.inner = {1, "one"};

    Sample copy;
    copy.BindFromSnapshot(sample.GetSnapshot());
    // Sample has no equality of its own, so the two objects are compared by their snapshots.
    EXPECT_EQ(copy.GetSnapshot(), sample.GetSnapshot());
    EXPECT_EQ(copy.inner, sample.inner);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(AbstractDataTest, ValuesAreConvertedToTheFieldTypes) {
    struct Case {
        const char* snapshot;
        std::function<bool(const Sample&)> check;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Spaces around a number
    // in text are ignored. A double too large for a float becomes infinite and is no error, unlike
    // a number too large for an int.
    const Case cases[] = {
        {R"({"speed":5})", [](const Sample& s) { return s.speed == 5.0f; }},
        {R"({"speed":"2.5"})", [](const Sample& s) { return s.speed == 2.5f; }},
        {R"({"speed":-1e300})", [](const Sample& s) { return std::isinf(s.speed) && s.speed < 0; }},
        {R"({"precise":" -1e3 "})", [](const Sample& s) { return s.precise == -1000.0; }},
        {R"({"count":"12"})", [](const Sample& s) { return s.count == 12; }},
        {R"({"count":2.5})", [](const Sample& s) { return s.count == 2; }},  // to even
        {R"({"count":3.5})", [](const Sample& s) { return s.count == 4; }},
        {R"({"count":true})", [](const Sample& s) { return s.count == 1; }},
        {R"({"small":255})", [](const Sample& s) { return s.small == 255; }},
        {R"({"enabled":"True"})", [](const Sample& s) { return s.enabled; }},
        {R"({"enabled":1})", [](const Sample& s) { return s.enabled; }},
        {R"({"title":7})", [](const Sample& s) { return s.title == "7"; }},
        {R"({"title":0.1})", [](const Sample& s) { return s.title == "0.1"; }},
        {R"({"title":null})", [](const Sample& s) { return s.title.empty(); }},
        // A single value into a list field gives a one-element list.
        {R"({"levels":4})", [](const Sample& s) { return s.levels == std::vector<int>{4}; }},
        {R"({"names":"solo"})",
         [](const Sample& s) { return s.names == std::vector<std::string>{"solo"}; }},
        // List elements go through CastObject, where the empty text is 0.
        {R"({"levels":[1,"2",3.0,""]})",
         [](const Sample& s) {
             return s.levels == std::vector<int>{1, 2, 3, 0};
         }},
        {R"({"weights":{"a":1,"b":"2.5","c":""}})",
         [](const Sample& s) {
             return s.weights == std::map<std::string, float>{{"a", 1}, {"b", 2.5f}, {"c", 0}};
         }},
        {R"({"byId":{"1":"x"," 2":5}})",
         [](const Sample& s) {
             // Keys are converted as well as values: " 2" becomes the key 2, and the number 5
             // becomes the text "5".
             return s.byId == std::map<int, std::string>{{1, "x"}, {2, "5"}};
         }},
        {R"({"inner":{"a":"3","b":4,"unknown":1}})",
         [](const Sample& s) {
             // The key "unknown" matches no field and is passed over without an error.
             return s.inner == Inner{3, "4"};
         }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an error from one case is not blamed on the next.
        log.Clear();
        EXPECT_TRUE(c.check(Bound(c.snapshot))) << c.snapshot;
        EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << c.snapshot;
    }
}

TEST_F(AbstractDataTest, AValueThatDoesNotFitIsReportedAndTheOtherFieldsStillBind) {
    struct Case {
        const char* value;
        const char* field;
        const char* found;
        const char* expected;
    };
    // Some of these differ only slightly from values that do bind. The text "1.5" is refused for
    // an int although the number 2.5 is rounded, 3e10 is beyond the int32 limit of 2147483647, and
    // 256 is one more than a uint8 can hold. One bad element or key makes the whole list or map
    // fail.
    const Case cases[] = {
        {R"("abc")", "count", "string", "int32"},
        {R"("")", "count", "string", "int32"},  // only CastObject reads "" as 0
        {R"("1.5")", "count", "string", "int32"},
        {R"(3e10)", "count", "double", "int32"},
        {R"(null)", "count", "null", "int32"},
        {R"([1,2])", "count", "list", "int32"},
        {R"({"x":1})", "count", "map", "int32"},
        {R"(256)", "small", "uint64", "uint8"},  // JSON reads whole numbers from 0 up unsigned
        {R"(-1)", "small", "int64", "uint8"},
        {R"("yes")", "enabled", "string", "bool"},
        {R"("1,5")", "speed", "string", "float"},
        {R"(["a"])", "levels", "list", "list<int32>"},
        {R"({"k":"v"})", "levels", "map", "list<int32>"},
        {R"({"x":"y"})", "byId", "map", "map<int32, string>"},
        {R"([1])", "title", "list", "string"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // Puts the bad value between two good ones, as in
        // {"title":"kept","count":"abc","precise":2}, so that precise shows binding went on past
        // the failure.
        const std::string snapshot =
            std::string(R"({"title":"kept",")") + c.field + "\":" + c.value + R"(,"precise":2})";
        const Sample sample = Bound(snapshot);
        const std::string message = std::string("Unable to bind data types for Tests.Sample") +
                                    " at property " + c.field + " Type found: " + c.found +
                                    " Type expected: " + c.expected;
        EXPECT_TRUE(log.Contains(LogLevel::Error, message)) << snapshot;
        EXPECT_EQ(sample.precise, 2.0) << snapshot;
        // When title is itself the field under test its key stands twice in the snapshot, so
        // "kept" cannot be relied on.
        if (std::string(c.field) != "title") {
            EXPECT_EQ(sample.title, "kept") << snapshot;
        }
        // A failed field keeps its old value, with nothing half converted: ["a"] leaves levels
        // empty.
        EXPECT_EQ(sample.count, 1) << snapshot;
        EXPECT_EQ(sample.small, 0) << snapshot;
        EXPECT_TRUE(sample.levels.empty()) << snapshot;
    }
}

TEST_F(AbstractDataTest, ASnapshotThatIsNoMapBindsNothing) {
    const Sample sample = Bound("[1,2]");
    EXPECT_EQ(sample.count, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to bind data types for Tests.Sample"));
}

// The exception is narrow: double and int64 throw on the same empty text. Null is a different
// matter, giving an empty string for text but throwing for an int.
TEST_F(AbstractDataTest, CastObjectReadsTheEmptyTextAsZeroForInt32AndFloatOnly) {
    EXPECT_EQ(AbstractData::CastObject<int>(Json("")), 0);
    EXPECT_EQ(AbstractData::CastObject<float>(Json("")), 0.0f);
    EXPECT_THROW(AbstractData::CastObject<double>(Json("")), CastError);
    EXPECT_THROW(AbstractData::CastObject<std::int64_t>(Json("")), CastError);
    EXPECT_EQ(AbstractData::CastObject<int>(Json(" 42 ")), 42);
    EXPECT_EQ(AbstractData::CastObject<std::string>(Json()), "");  // null stays empty
    EXPECT_THROW(AbstractData::CastObject<int>(Json()), CastError);
}

TEST_F(AbstractDataTest, CastObjectBuildsARecordFieldByFieldAndSkipsWhatDoesNotFit) {
    const Inner inner =
        AbstractData::CastObject<Inner>(Json::parse(R"({"a":"not a number","b":12})"));
    // The bad member is logged and stays 0, and the cast still returns the record with 12 turned
    // into "12". Nothing is thrown, unlike in a list.
    EXPECT_EQ(inner, (Inner{0, "12"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot convert \"not a number\" (string) to int32"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "12"));
    // A null member keeps the default.
    EXPECT_EQ(AbstractData::CastObject<Inner>(Json::parse(R"({"a":null,"b":"x"})")),
              (Inner{0, "x"}));
}

TEST_F(AbstractDataTest, ListAndDictionaryCastsConvertEveryElement) {
    EXPECT_EQ(AbstractData::CastList<int>(Json::parse(R"(["1","",3])")),
              (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(AbstractData::CastArray<float>(Json::parse(R"([0.5,"1e1"])")),
              (std::vector<float>{0.5f, 10.0f}));
    EXPECT_EQ(AbstractData::CastDictionary<int>(Json::parse(R"({"a":"","b":"2"})")),
              (std::map<std::string, int>{{"a", 0}, {"b", 2}}));
    // A direct cast wants a real list, so a lone 5 throws, whereas binding 4 into the levels field
    // makes a list of one. A single bad element also throws and no partial list comes back.
    EXPECT_THROW(AbstractData::CastList<int>(Json(5)), CastError);
    EXPECT_THROW(AbstractData::CastList<int>(Json::parse(R"([1,"x"])")), CastError);
    EXPECT_THROW(AbstractData::CastDictionary<int>(Json::parse("[1]")), CastError);
}

// Uses TEST and not the fixture, so there is neither a controller nor a registered name to find.
TEST(AbstractDataWithoutController, MessagesNameTheClassByItsCompilerName) {
    platform::LogCapture log;
    Sample sample;
    sample.BindFromSnapshot(Json::parse(R"({"count":"x"})"));
    // Checked in two pieces because Sample is in an unnamed namespace, and how that is spelled
    // between "game::" and "Sample" depends on the compiler.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to bind data types for game::"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sample at property count"));
    EXPECT_EQ(sample.ShortClassName(), "Sample");
}

}  // namespace
}  // namespace game
