#pragma once
// What the balance bot sees of a level: the run's report (the characters, towers, blockers,
// resources and zombies on screen, the balances, the open menus) and the map's obstacles as
// they are drawn, plus what the build menus offer at the player's upgrades.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Json.h"

namespace game {

struct BotView {
    struct Character {
        std::string kind;  // "engineer", "builder", "carrier"
        std::string state;
        float hp = 0.0f;
        glm::ivec2 cell{0};
        bool killed = false;
    };
    struct Tower {
        glm::ivec2 cell{0};
        int id = 0;
        bool built = false;
    };
    struct Resource {
        glm::ivec2 cell{0};
        bool gas = false;
        float stock = 0.0f;
    };
    // A card of a build menu: what it costs and, for towers, how far it reaches.
    struct Offer {
        int id = 0;
        int cost = 0;
        int radius = 0;
    };

    bool running = false;  // a level is on and neither won nor lost
    int width = 0, height = 0;
    glm::ivec2 base{0};
    int supplies = 0;
    std::vector<Character> characters;
    std::vector<glm::ivec2> towerSlots;
    std::vector<Tower> towers;
    std::vector<glm::ivec2> blockers;
    std::vector<Resource> resources;
    std::vector<glm::ivec2> spawns;
    std::vector<glm::ivec2> zombies;
    std::vector<std::string> screens;
    std::vector<glm::ivec2> obstacles;
    std::vector<Offer> towerOffers;    // cheapest first
    std::vector<Offer> blockerOffers;  // cheapest first

    // Reads a report of the shape PlayReport writes; obstacles and offers are left to the caller.
    static BotView FromReport(const platform::Json& p_report);

    const Character* Find(const std::string& p_kind) const;
    bool ScreenOpen(const std::string& p_name) const;
};

}  // namespace game
