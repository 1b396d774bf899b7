#pragma once
// What can stand on a cell. Declared here so the grid does not depend on the units.
namespace game {

class Tower;
class Resource;
class Blocker;

}  // namespace game
