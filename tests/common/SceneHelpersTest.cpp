// Materials, navigation areas and the canvas aspect matcher.
#include <gtest/gtest.h>

#include "common/CanvasAspectMatcher.h"
#include "common/MaterialUtils.h"
#include "common/NavAreaUtils.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

namespace game {
namespace {

// Declares one property of each kind the test sets, since a value takes hold only under a name the
// material declares.
std::shared_ptr<Material> Lit() {
    auto material = std::make_shared<Material>();
    material->DeclareProperty("_Glow", Material::PropertyType::Float);
    material->DeclareProperty("_Color", Material::PropertyType::Color);
    material->DeclareProperty("_Target", Material::PropertyType::Vector);
    material->DeclareProperty("_MainTex", Material::PropertyType::Texture);
    return material;
}

TEST(MaterialUtilsTest, PropertiesAreSetWhereDeclaredAndPassedOverElsewhere) {
    const std::shared_ptr<Material> lit = Lit();
    const auto plain = std::make_shared<Material>();
    // The null entry must be skipped, and the plain material, which declares nothing, must not
    // gain a property by being set.
    const std::vector<std::shared_ptr<Material>> materials{lit, nullptr, plain};
    const auto texture = std::make_shared<platform::Sprite>();

    MaterialUtils::SetMaterialValue(materials, "_Glow", 0.5f);
    MaterialUtils::SetMaterialValue(materials, "_Color", platform::Color(1, 0, 0, 1));
    MaterialUtils::SetMaterialValue(materials, "_Target", glm::vec3(1, 2, 3));
    MaterialUtils::SetMaterialValue(materials, "_MainTex", texture);
    // The property is a float, so this must leave the 0.5 from above in place.
    MaterialUtils::SetMaterialValue(materials, "_Glow", platform::Color(1.0f));  // wrong kind
    MaterialUtils::SetMaterialValue({}, "_Glow", 9.0f);                          // no list
    // The cast selects the overload for a single material, which has to accept null.
    MaterialUtils::SetMaterialValue(static_cast<Material*>(nullptr), "_Glow", 9.0f);

    EXPECT_EQ(MaterialUtils::GetMaterialValue(lit.get(), "_Glow", -1.0f), 0.5f);
    EXPECT_EQ(lit->GetColor("_Color"), platform::Color(1, 0, 0, 1));
    // A three-part vector is widened with a w of 0.
    EXPECT_EQ(lit->GetVector("_Target"), glm::vec4(1, 2, 3, 0));
    EXPECT_EQ(lit->GetTexture("_MainTex"), texture);
    EXPECT_FALSE(plain->HasProperty("_Glow"));
    // The last argument is the fallback. It comes back for an undeclared property, for a null
    // material and for a property of another kind, as the next checks show.
    EXPECT_EQ(MaterialUtils::GetMaterialValue(plain.get(), "_Glow", -1.0f), -1.0f);
    EXPECT_EQ(MaterialUtils::GetMaterialValue(nullptr, "_Glow", -1.0f), -1.0f);
    EXPECT_EQ(MaterialUtils::GetMaterialValue(lit.get(), "_Color", -1.0f), -1.0f);
}

// The agent is a reference into the engine, so the engine has to be declared first. The object's
// name matters too: the warning for an unknown area quotes it.
class NavAreaUtilsTest : public testing::Test {
protected:
    platform::LogCapture log;
    platform::Engine engine;
    NavMeshAgent& agent = engine.CreateObject("Walker").AddComponent<NavMeshAgent>();
};

TEST_F(NavAreaUtilsTest, AnAreasBitIsAddedOrRemovedOnlyWhenItChanges) {
    // Index 5 gives Mud the bit 1 << 5, the 0b100000 expected below.
    engine.Service<NavigationAreas>().SetAreaName(5, "Mud");
    struct Case {
        std::uint32_t before;
        const char* area;
        bool walkable;
        std::uint32_t after;
    };
    // Walkable is bit 0, Not Walkable bit 1 and Jump bit 2. Removing Jump from 0b0101 leaves
    // 0b0001, and removing it again changes nothing. Clearing bit 1 of the full mask turns the
    // final F into D, with the other 31 bits kept.
    const Case cases[] = {
        {0b0000, "Walkable", true, 0b0001}, {0b0001, "Walkable", true, 0b0001},
        {0b0101, "Jump", false, 0b0001},    {0b0001, "Jump", false, 0b0001},
        {0b0000, "Mud", true, 0b100000},    {0xFFFFFFFFu, "Not Walkable", false, 0xFFFFFFFDu},
    };
    for (const Case& c : cases) {
        agent.areaMask = c.before;
        NavAreaUtils::SetAreaWalkable(agent, c.area, c.walkable);
        EXPECT_EQ(agent.areaMask, c.after) << c.area;
    }
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, ""));
}

TEST_F(NavAreaUtilsTest, AnUnknownAreaLeavesTheMaskWithAWarning) {
    for (const char* area : {"Lava", ""}) {
        agent.areaMask = 0x7FFFFFFFu;  // bit 31 clear: a shift by -1 would set it
        NavAreaUtils::SetAreaWalkable(agent, area, true);
        EXPECT_EQ(agent.areaMask, 0x7FFFFFFFu) << area;
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "no navigation area is named \"Lava\"; the area mask of Walker"));
    // The mask has 32 bits, so area indices run from 0 to 31 and 32 is refused.
    EXPECT_FALSE(engine.Service<NavigationAreas>().SetAreaName(32, "Beyond"));
}

TEST(CanvasAspectMatcherTest, WiderScreensMatchTheHeightOthersTheWidth) {
    struct Case {
        int width, height;
        float match;
    };
    // 2400 by 1080 has a ratio of about 2.22 and matches the height, shown as 1. 1920 by 1080,
    // about 1.78, still counts as not wider and matches the width, shown as 0, as does the square
    // screen.
    const Case cases[] = {{2400, 1080, 1.0f}, {1920, 1080, 0.0f}, {1000, 1000, 0.0f}};
    for (const Case& c : cases) {
        platform::Engine engine;
        engine.GetInput().screenWidth = c.width;
        engine.GetInput().screenHeight = c.height;
        platform::Canvas& canvas = platform::UiFactory::CreateCanvas(engine);
        // No frame is run, so adding the component must by itself set the mode and the match. The
        // screen size therefore has to be in place before this line.
        canvas.GetSceneObject().AddComponent<CanvasAspectMatcher>();
        EXPECT_EQ(canvas.scaleMode, platform::Canvas::ScaleMode::MatchWidthOrHeight);
        EXPECT_EQ(canvas.matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace game
