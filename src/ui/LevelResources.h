#pragma once
// The resource panel of the in-level screen: the gas and supply counters, an explanation bubble
// for each, and the character panels beside them.
#include "app/InjectableBehaviour.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}

namespace game {

class AppController;
class CharactersPanel;
class CurrencyElement;

class LevelResources : public InjectableBehaviour<AppController> {
public:
    platform::Handle<CurrencyElement> Gas;
    platform::Handle<CurrencyElement> Supply;
    platform::Handle<platform::SceneObject> Info1;
    platform::Handle<platform::SceneObject> Info2;
    platform::Handle<game::CharactersPanel> CharactersPanel;

    // Binds the gas counter to currency 4 and the supply counter to currency 1.
    void Draw();
    // Hides the characters' info boxes and the other bubble, then toggles bubble p_index.
    void OnInfoClicked(int p_index);
    // Hides Info1 unless p_index is 0 and Info2 unless it is 1 (-1 hides both).
    void HideInfo(int p_index);
};

}  // namespace game
