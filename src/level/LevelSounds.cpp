/*
 * A flag lets the first player that ForEach visits take the sound, so several players in the group
 * never double it.
 */
#include "level/LevelSounds.h"

#include "platform/Engine.h"

namespace game {

void PlayLevelSound(platform::Engine& p_engine, std::string_view p_sound) {
    bool played = false;
    p_engine.GetGroup<ILevelSoundPlayer>().ForEach([&](ILevelSoundPlayer& p_player) {
        if (!played) {
            played = true;
            p_player.PlayOneShotSound(p_sound);
        }
    });
}

}  // namespace game
