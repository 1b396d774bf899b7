#pragma once
// What the gas win check of the currencies model needs from a running level. The level
// subsystem implements these: LevelLoader is an ILevelWinSource, Level an IWinnableLevel and
// LevelSceneBehaviour an ILevelWinListener. The check finds them among the live scene objects,
// so with no level scene (or no level loaded) gas only changes the balance.
namespace game {

class IWinnableLevel {
public:
    virtual ~IWinnableLevel() = default;
    // The level's row in the Level sheet.
    virtual int GetDefinitionId() const = 0;
    virtual bool IsPaused() const = 0;
    // Sets the paused flag and announces it.
    virtual void Pause(bool p_value) = 0;
};

class ILevelWinSource {
public:
    virtual ~ILevelWinSource() = default;
    // The loaded level, or null.
    virtual IWinnableLevel* GetLoadedLevel() = 0;
};

class ILevelWinListener {
public:
    virtual ~ILevelWinListener() = default;
    // The gas goal of the loaded level was reached; the level is already paused.
    virtual void OnWin() = 0;
};

}  // namespace game
