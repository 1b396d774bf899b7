#pragma once
// The units, declared for headers of other subsystems (level, ui) that only name them.
namespace game {

class ITargetable;
class Entity;
class UnitController;
class Character;
class PlayableCharacter;
class CharacterEngineer;
class CharacterBuilder;
class CharacterCarrier;
class CharacterEnemy;
class CharacterOffset;
class Animator;
class Tower;
class Blocker;
class Resource;
class Particles;

}  // namespace game
