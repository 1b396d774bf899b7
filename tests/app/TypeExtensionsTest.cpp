/*
 * Checks three compile-time and run-time type helpers: implicit numeric widening, default values
 * by type, and questions about a class's members. The widening rule is compared with a full table
 * for enum values and then sampled through typeid, which covers the step from C++ types to that
 * enum. The member questions are settled while compiling, so a wrong answer there stops the build
 * instead of failing a test.
 */
#include "app/TypeExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "app/ReflectionUtils.h"

namespace game {
namespace {

using N = NumericType;

TEST(TypeExtensionsTest, WideningTableInFull) {
    const std::vector<N> all{N::Char16, N::Int8,  N::UInt8,  N::Int16,   N::UInt16,  N::Int32,
                             N::UInt32, N::Int64, N::UInt64, N::Float32, N::Float64, N::Decimal};
    // A type without a row widens to nothing, which is the case for Float64 and Decimal. No row
    // lists its own type, since equal types are not a widening. Signed sources never list unsigned
    // targets, while 64-bit integers do list Float32 even though it cannot hold each of their
    // values exactly.
    const std::map<N, std::set<N>> widens{
        {N::Char16,
         {N::UInt16, N::Int32, N::UInt32, N::Int64, N::UInt64, N::Float32, N::Float64, N::Decimal}},
        {N::Int8, {N::Int16, N::Int32, N::Int64, N::Float32, N::Float64, N::Decimal}},
        {N::UInt8,
         {N::Int16, N::UInt16, N::Int32, N::UInt32, N::Int64, N::UInt64, N::Float32, N::Float64,
          N::Decimal}},
        {N::Int16, {N::Int32, N::Int64, N::Float32, N::Float64, N::Decimal}},
        {N::UInt16, {N::Int32, N::UInt32, N::Int64, N::UInt64, N::Float32, N::Float64, N::Decimal}},
        {N::Int32, {N::Int64, N::Float32, N::Float64, N::Decimal}},
        {N::UInt32, {N::Int64, N::UInt64, N::Float32, N::Float64, N::Decimal}},
        {N::Int64, {N::Float32, N::Float64, N::Decimal}},
        {N::UInt64, {N::Float32, N::Float64, N::Decimal}},
        {N::Float32, {N::Float64}},
    };
    // All 12 x 12 = 144 pairs are compared, so a conversion wrongly allowed shows up as well as
    // one wrongly refused.
    for (N source : all) {
        for (N target : all) {
            const auto it = widens.find(source);
            const bool expected = it != widens.end() && it->second.count(target) > 0;
            EXPECT_EQ(TypeExtensions::IsImplicitlyAssignableFrom(source, target), expected)
                << static_cast<int>(source) << " -> " << static_cast<int>(target);
        }
    }
}

TEST(TypeExtensionsTest, CppTypesMapOntoTheTable) {
    EXPECT_TRUE(
        TypeExtensions::IsImplicitlyAssignableFrom(typeid(std::int32_t), typeid(std::int64_t)));
    EXPECT_FALSE(
        TypeExtensions::IsImplicitlyAssignableFrom(typeid(std::int64_t), typeid(std::int32_t)));
    // The same type on both sides gives false here too, as in the table.
    EXPECT_FALSE(
        TypeExtensions::IsImplicitlyAssignableFrom(typeid(std::int32_t), typeid(std::int32_t)));
    EXPECT_TRUE(TypeExtensions::IsImplicitlyAssignableFrom(typeid(char16_t), typeid(double)));
    EXPECT_TRUE(TypeExtensions::IsImplicitlyAssignableFrom(typeid(float), typeid(double)));
    // A type that is no number has no place in the table, and the answer is false rather than an
    // error.
    EXPECT_FALSE(TypeExtensions::IsImplicitlyAssignableFrom(typeid(std::string), typeid(double)));
}

TEST(TypeExtensionsTest, DefaultValuesForValueTypesOnly) {
    EXPECT_EQ(std::any_cast<int>(TypeExtensions::GetDefaultValue<int>()), 0);
    EXPECT_EQ(std::any_cast<float>(TypeExtensions::GetDefaultValue<float>()), 0.0f);
    struct Point {
        int x = 0, y = 0;
    };
    // A plain struct counts as a value type and gets a default-constructed value.
    EXPECT_TRUE(TypeExtensions::GetDefaultValue<Point>().has_value());
    // Pointers, optionals and shared pointers can be empty themselves, so their default is an any
    // holding nothing, not an any holding a null.
    EXPECT_FALSE(TypeExtensions::GetDefaultValue<int*>().has_value());
    EXPECT_FALSE(TypeExtensions::GetDefaultValue<std::optional<int>>().has_value());
    EXPECT_FALSE(TypeExtensions::GetDefaultValue<std::shared_ptr<int>>().has_value());
}

// One member of each sort the questions tell apart: const or not, static or not, data or function.
struct Sample {
    const int fixed = 1;
    int plain = 2;
    static const int kShared;
    static int counter;
    int Get() const { return plain; }
    static int Count() { return counter; }
};
// The tests use the address of this member as a template argument, so it needs a definition
// outside the class.
const int Sample::kShared = 3;
int Sample::counter = 0;

TEST(ReflectionUtilsTest, FieldQuestionsAnsweredAtCompileTime) {
    static_assert(ReflectionUtils::IsReadOnly<&Sample::fixed>());
    static_assert(!ReflectionUtils::IsReadOnly<&Sample::plain>());
    static_assert(ReflectionUtils::IsReadOnly<&Sample::kShared>());
    // A const member that belongs to each object is read-only but no constant; being constant
    // takes static as well, as kShared shows.
    static_assert(!ReflectionUtils::IsConstant<&Sample::fixed>());
    static_assert(ReflectionUtils::IsConstant<&Sample::kShared>());
    static_assert(!ReflectionUtils::IsConstant<&Sample::counter>());
    static_assert(ReflectionUtils::IsStatic<&Sample::Count>());
    static_assert(!ReflectionUtils::IsStatic<&Sample::Get>());
    // Reached only if the assertions above compiled, so there is nothing left to check at run
    // time.
    SUCCEED();
}

}  // namespace
}  // namespace game
