#pragma once
// The scene state as text, for telling whether two runs of the game (headless and windowed, or
// two headless ones) are in the same state frame by frame. One line for the frame (number, game
// time, pointer), then one line per scene object in hierarchy order, scenes in load order: its
// depth, name, active flag and local transform, then each component's class, enabled flag and
// what the engine can read of any component of its kind (rectangles; the colour, text and
// picture of graphics; canvas groups; buttons; meshes; sprites; cameras). Numbers are written
// in full, so any difference at all shows.
//
// The one definition of "the same state": tests compare these texts, and whatever they should
// compare is added here.
#include <string>

namespace platform {

class Engine;

std::string SceneDigest(Engine& p_engine);

}  // namespace platform
