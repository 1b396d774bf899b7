#pragma once
// The interface's classes, declared for headers of other subsystems (level) that only name them.
namespace game {

class Screen;
class Popup;
class UIManager;
class AbstractLoadingScreen;
class GameScreen;
class LevelResources;
class CurrencyElement;
class CharactersPanel;
class CharacterPanel;
class CharacterIcon;
class TowerMenu;
class TowerCard;
class BlockerMenu;
class BlockerCard;
class RemoveBlockerTowerConfirmPopup;
class IngameMessages;
class IngameMessage;

}  // namespace game
