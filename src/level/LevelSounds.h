#pragma once
// The one-shot sounds of a level, by the names of their clips under "Sounds/", and the player
// that plays them. The level scene's controller is the player: it joins the group of
// ILevelSoundPlayer from its constructor,
//
//   LevelSceneBehaviour() { JoinGroup<ILevelSoundPlayer>(this); }
//
// and units play sounds through PlayLevelSound, which does nothing when there is no player.
#include <string_view>

namespace platform {
class Engine;
}

namespace game {

struct LevelSounds {
    static constexpr const char* SOUND_ZOMBIE_ATTACK = "zombie_attack";
    static constexpr const char* SOUND_TOWER_ATTACK = "tower_attack";
    static constexpr const char* SOUND_ZOMBIE_DAMAGED = "zombie_damaged";
    static constexpr const char* SOUND_TOWER_DAMAGED = "tower_damaged";
    static constexpr const char* SOUND_BLOCKER_DAMAGED = "blocker_damaged";
    static constexpr const char* SOUND_PLAYER_DAMAGED = "player_damaged";
    static constexpr const char* SOUND_BUILD_TOWER = "build_tower";
    static constexpr const char* SOUND_BUILD_BLOCKER = "build_blocker";
    static constexpr const char* SOUND_TAKE_SUPPLY = "take_supply";
    static constexpr const char* SOUND_TAKE_GAS = "take_gas";
    static constexpr const char* SOUND_ZOMBIE_KILLED = "zombie_killed";
    static constexpr const char* SOUND_TOWER_KILLED = "tower_killed";
    static constexpr const char* SOUND_BLOCKER_KILLED = "blocker_killed";
    static constexpr const char* SOUND_PLAYER_KILLED = "player_killed";
};

class ILevelSoundPlayer {
public:
    virtual ~ILevelSoundPlayer() = default;
    // Plays the clip "Sounds/" + p_sound once over the music; a missing clip is skipped.
    virtual void PlayOneShotSound(std::string_view p_sound) = 0;
};

// Plays p_sound on the first live sound player of the engine, if there is one.
void PlayLevelSound(platform::Engine& p_engine, std::string_view p_sound);

}  // namespace game
