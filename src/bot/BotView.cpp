/*
 * Copies a JSON report into plain BotView fields and answers small lookups on them. FromReport
 * goes through the report section by section, and a section the report lacks leaves its part of
 * the view at the default.
 */
#include "bot/BotView.h"

#include <algorithm>

namespace game {
namespace {

using platform::Json;

// Gives (-1, -1), a cell off the grid, for anything but an array of two; [3, 5] becomes x 3, y 5.
glm::ivec2 CellOf(const Json& p_cell) {
    if (!p_cell.is_array() || p_cell.size() != 2)
        return glm::ivec2(-1);
    return {p_cell[0].get<int>(), p_cell[1].get<int>()};
}

// T follows the fallback, which is why string reads name std::string: a bare "" would deduce a
// char pointer.
template <class T>
T Read(const Json& p_object, const char* p_key, T p_fallback) {
    const auto it = p_object.find(p_key);
    if (it == p_object.end() || it->is_null())
        return p_fallback;
    return it->get<T>();
}

// Returns a reference into the report or to the static empty array, so a loop needs no copy; the
// report must outlive that use.
const Json& List(const Json& p_object, const char* p_key) {
    static const Json kEmpty = Json::array();
    const auto it = p_object.find(p_key);
    return it != p_object.end() && it->is_array() ? *it : kEmpty;
}

}  // namespace

BotView BotView::FromReport(const Json& p_report) {
    BotView view;
    // A report without an outcome counts as not running.
    view.running = Read<std::string>(p_report, "outcome", "") == "running";
    if (const auto grid = p_report.find("grid"); grid != p_report.end()) {
        view.width = Read(*grid, "width", 0);
        view.height = Read(*grid, "height", 0);
    }
    if (const auto base = p_report.find("base"); base != p_report.end())
        view.base = CellOf(*base);
    view.supplies = Read(p_report, "supplies", 0);
    for (const Json& c : List(p_report, "characters")) {
        view.characters.push_back({Read<std::string>(c, "kind", ""),
                                   Read<std::string>(c, "state", ""), Read(c, "hp", 0.0f),
                                   CellOf(c["cell"]), Read(c, "killed", false)});
    }
    for (const Json& cell : List(p_report, "towerSlots"))
        view.towerSlots.push_back(CellOf(cell));
    for (const Json& t : List(p_report, "towers"))
        view.towers.push_back({CellOf(t["cell"]), Read(t, "id", 0), Read(t, "built", false)});
    for (const Json& b : List(p_report, "blockers"))
        view.blockers.push_back(CellOf(b["cell"]));
    for (const Json& r : List(p_report, "resources")) {
        // Any type but exactly "Gas" counts as not gas.
        view.resources.push_back(
            {CellOf(r["cell"]), Read<std::string>(r, "type", "") == "Gas", Read(r, "stock", 0.0f)});
    }
    for (const Json& s : List(p_report, "spawns"))
        view.spawns.push_back(CellOf(s["cell"]));
    if (const auto enemies = p_report.find("enemies"); enemies != p_report.end()) {
        for (const Json& e : List(*enemies, "list"))
            view.zombies.push_back(CellOf(e["cell"]));
    }
    for (const Json& name : List(p_report, "screens"))
        view.screens.push_back(name.get<std::string>());
    return view;
}

// The first character of that kind, killed or not, or null. The pointer goes into characters, so
// it holds only while that vector is unchanged.
const BotView::Character* BotView::Find(const std::string& p_kind) const {
    for (const Character& character : characters) {
        if (character.kind == p_kind)
            return &character;
    }
    return nullptr;
}

bool BotView::ScreenOpen(const std::string& p_name) const {
    return std::find(screens.begin(), screens.end(), p_name) != screens.end();
}

}  // namespace game
