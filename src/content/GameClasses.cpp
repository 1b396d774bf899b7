/*
 * Tells the class registry which C++ types the game has, giving each a fixed text name and, apart
 * from the platform root, the type it derives from. One function does it all in a single straight
 * run, so the order of its statements is the order of registration. The run goes from the
 * platform's own roots through the application frame, the extensions and services, the level and
 * the interface to units and cameras. A base is registered before the types that name it, and the
 * names are string literals, so renaming a C++ class leaves its registered name as it was.
 */
#include "content/GameClasses.h"

#include "app/AppController.h"
#include "app/AppExtension.h"
#include "app/AudioSettings.h"
#include "app/DelayedCall.h"
#include "app/Game.h"
#include "app/PreloaderExtension.h"
#include "app/Root.h"
#include "app/RoutineStarter.h"
#include "app/SingletonComponent.h"
#include "camera/CameraController.h"
#include "camera/DragController.h"
#include "camera/LevelCamera.h"
#include "camera/StrategyCamera.h"
#include "definitions/DefinitionsExtension.h"
#include "level/EnemyGenerator.h"
#include "level/GridCellEditorController.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/LevelParameters.h"
#include "level/LevelPaths.h"
#include "level/LevelSceneBehaviour.h"
#include "level/RendererDisabler.h"
#include "level/Tiles.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ClassRegistry.h"
#include "platform/Component.h"
#include "progression/ModelsExtension.h"
#include "services/EventTrackingManager.h"
#include "services/ads/AbstractAdsManager.h"
#include "services/ads/IronSourceAdsManager.h"
#include "services/notifications/AbstractNotificationsManager.h"
#include "services/notifications/DesktopNotificationsManager.h"
#include "services/notifications/LocalNotificationsManager.h"
#include "services/notifications/ScheduledNotificationsManager.h"
#include "services/payments/PaymentsExtension.h"
#include "ui/AdScreen.h"
#include "ui/BlockerMenu.h"
#include "ui/BuildProgressBar.h"
#include "ui/CardElement.h"
#include "ui/ChestCard.h"
#include "ui/ChestPopup.h"
#include "ui/CoinsPack.h"
#include "ui/CurrenciesPanel.h"
#include "ui/DebugPanel.h"
#include "ui/FailPopup.h"
#include "ui/FreeSlotIcon.h"
#include "ui/HomeScreen.h"
#include "ui/InventoryScreen.h"
#include "ui/LevelIcon.h"
#include "ui/PausePopup.h"
#include "ui/Popup.h"
#include "ui/ProgressBarHolder.h"
#include "ui/ProgressBars.h"
#include "ui/RangeMarker.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/ShopScreen.h"
#include "ui/SpeedButton.h"
#include "ui/StartupFailureScreen.h"
#include "ui/StoreDialog.h"
#include "ui/TargetHpProgressBar.h"
#include "ui/TowerMenu.h"
#include "ui/TutorialPopup.h"
#include "ui/UIManager.h"
#include "ui/UpgradeScreen.h"
#include "ui/WaveCaption.h"
#include "ui/WinPopup.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/Enemy.h"
#include "units/EnemyCellIndex.h"
#include "units/MissileProjectile.h"
#include "units/MuzzleFlash.h"
#include "units/Particles.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace content {

// Names follow "Game.<Folder>.<Class>" (see platform/ClassRegistry.h). Add new classes at the
// end of their group, after their base class; extensions declare their dependencies here with
// DependsOn, in declaration order.
void RegisterGameClasses(platform::ClassRegistry& p_classes) {
    using platform::Component;
    // The root of the hierarchy and the only registration without a base argument. It has to come
    // first because the next line already names it as a base.
    p_classes.Register<platform::Object>("Platform.Object");
    // Classes that need nothing injected name this base directly; the others reach it through the
    // two template bases that follow.
    p_classes.Register<Component, platform::Object>("Platform.Component");

    // Application frame.
    p_classes
        .Register<game::SingletonComponent<game::AppController>, Component>(
            "Game.App.SingletonComponent[Game.App.AppController]")
        .Generic("Game.App.SingletonComponent");
    // An instantiated template is a type of its own, so it is the closed form that gets
    // registered, with its argument's full name in brackets, while Generic adds the name shared by
    // all instantiations. Using the template with another argument would need one more
    // registration of this shape, placed before the first class derived from it.
    p_classes
        .Register<game::InjectableBehaviour<game::AppController>, Component>(
            "Game.App.InjectableBehaviour[Game.App.AppController]")
        .Generic("Game.App.InjectableBehaviour");
    // The base is a template over the class itself, so the instantiation is registered above
    // although its bracketed name mentions a class that follows only here. That works because the
    // name is plain text at that point.
    p_classes.Register<game::AppController, game::SingletonComponent<game::AppController>>(
        "Game.App.AppController");
    p_classes.Register<game::Root, Component>("Game.App.Root");
    // Sits on the injectable base directly and not on AppExtension, so its chain of bases does not
    // mark it as an extension.
    p_classes.Register<game::AudioSettings, game::InjectableBehaviour<game::AppController>>(
        "Game.App.AudioSettings");
    p_classes.Register<game::RoutineStarter, Component>("Game.App.RoutineStarter");
    // The common base of the extensions, giving the chain Object, Component, InjectableBehaviour,
    // AppExtension. Later groups build on it too, with LevelLoader under the level and UIManager
    // under the interface, so it has to stay up here in the frame.
    p_classes.Register<game::AppExtension, game::InjectableBehaviour<game::AppController>>(
        "Game.App.AppExtension");
    p_classes.Register<game::DelayedCall, game::AppExtension>("Game.App.DelayedCall");
    p_classes.Register<game::PreloaderExtension, game::AppExtension>("Game.App.PreloaderExtension");
    // The calls to DependsOn chain on what Register returns, so they belong to this class alone.
    // Both extensions they name are registered just above. Swapping the two calls would change the
    // declared order of the dependencies.
    p_classes.Register<game::Game, game::AppExtension>("Game.App.Game")
        .DependsOn<game::PreloaderExtension>()
        .DependsOn<game::DelayedCall>();

    // Definitions, persistence and progression.
    p_classes.Register<game::DefinitionsExtension, game::AppExtension>(
        "Game.Definitions.DefinitionsExtension");
    p_classes.Register<game::LocalStoreExtension, game::AppExtension>(
        "Game.Persistence.LocalStoreExtension");
    p_classes.Register<game::ModelsExtension, game::AppExtension>(
        "Game.Progression.ModelsExtension");
    p_classes.Register<game::EventTrackingManager, game::AppExtension>(
        "Game.Services.EventTrackingManager");
    // The abstract manager is registered as a class in its own right, so that the concrete one
    // below can name it as its base. The name takes only the top folder: the header lies in
    // services/ads, yet the text says "Game.Services".
    p_classes.Register<game::AbstractAdsManager, game::AppExtension>(
        "Game.Services.AbstractAdsManager");
    p_classes.Register<game::IronSourceAdsManager, game::AbstractAdsManager>(
        "Game.Services.IronSourceAdsManager");
    p_classes.Register<game::AbstractNotificationsManager, game::AppExtension>(
        "Game.Services.AbstractNotificationsManager");
    // From here each notifications manager is the base of the next: Abstract, Scheduled, Local,
    // Desktop. A layer put in between needs its own line at the right place and also a changed
    // base argument on the line after it.
    p_classes.Register<game::ScheduledNotificationsManager, game::AbstractNotificationsManager>(
        "Game.Services.ScheduledNotificationsManager");
    p_classes.Register<game::LocalNotificationsManager, game::ScheduledNotificationsManager>(
        "Game.Services.LocalNotificationsManager");
    p_classes.Register<game::DesktopNotificationsManager, game::LocalNotificationsManager>(
        "Game.Services.DesktopNotificationsManager");
    p_classes.Register<game::PaymentsExtension, game::AppExtension>(
        "Game.Services.PaymentsExtension");

    // Level simulation.
    using Injectable = game::InjectableBehaviour<game::AppController>;
    // Injectable is only an alias for the instantiation registered in the application frame, so it
    // needs no registration of its own. It shortens the lines from here to the end of the
    // function.
    p_classes.Register<game::Level, Injectable>("Game.Level.Level");
    // An extension in the middle of the level classes: what makes it one is its base, not the
    // group it stands in.
    p_classes.Register<game::LevelLoader, game::AppExtension>("Game.Level.LevelLoader");
    p_classes.Register<game::LevelParameters, Component>("Game.Level.LevelParameters");
    p_classes.Register<game::LevelPaths, Component>("Game.Level.LevelPaths");
    // The four tile classes are siblings directly under Component. No common tile base is
    // registered, so a search by base class cannot pick out the tiles alone.
    p_classes.Register<game::TilePlayerBase, Component>("Game.Level.TilePlayerBase");
    p_classes.Register<game::TileSpawn, Component>("Game.Level.TileSpawn");
    p_classes.Register<game::TileTowerSlot, Component>("Game.Level.TileTowerSlot");
    p_classes.Register<game::TileResource, Component>("Game.Level.TileResource");
    p_classes.Register<game::EnemyGenerator, Component>("Game.Level.EnemyGenerator");
    p_classes.Register<game::RendererDisabler, Component>("Game.Level.RendererDisabler");
    p_classes.Register<game::GridCellEditorController, Component>(
        "Game.Level.GridCellEditorController");
    p_classes.Register<game::LevelSceneBehaviour, Injectable>("Game.Level.LevelSceneBehaviour");

    // User interface.
    p_classes.Register<game::UIManager, game::AppExtension>("Game.UI.UIManager");
    // Screen and then Popup have to lead the other screens and popups, since those name one of the
    // two as their base. A popup is therefore also a screen: TowerMenu, for instance, leads to
    // Popup, then Screen, then the injectable base.
    p_classes.Register<game::Screen, Injectable>("Game.UI.Screen");
    p_classes.Register<game::Popup, game::Screen>("Game.UI.Popup");
    p_classes.Register<game::AdScreen, game::Screen>("Game.UI.AdScreen");
    p_classes.Register<game::TowerMenu, game::Popup>("Game.UI.TowerMenu");
    p_classes.Register<game::BlockerMenu, game::Popup>("Game.UI.BlockerMenu");
    p_classes.Register<game::RemoveBlockerTowerConfirmPopup, game::Popup>(
        "Game.UI.RemoveBlockerTowerConfirmPopup");
    p_classes.Register<game::SettingsPopup, game::Popup>("Game.UI.SettingsPopup");
    p_classes.Register<game::WinPopup, game::Popup>("Game.UI.WinPopup");
    p_classes.Register<game::FailPopup, game::Popup>("Game.UI.FailPopup");
    p_classes.Register<game::PausePopup, game::Popup>("Game.UI.PausePopup");
    // A plain component despite its name: neither Popup nor Screen is among its registered bases.
    p_classes.Register<game::SettingsPopupHost, Component>("Game.UI.SettingsPopupHost");
    p_classes.Register<game::StartupFailureScreen, Component>("Game.UI.StartupFailureScreen");
    // Stands apart from the other popups because new classes are appended to the group. Moving it
    // up beside them would read better but would change the order of enumeration.
    p_classes.Register<game::TutorialPopup, game::Popup>("Game.UI.TutorialPopup");
    p_classes.Register<game::ProgressBars, Component>("Game.UI.ProgressBars");
    p_classes.Register<game::TargetHpProgressBar, Component>("Game.UI.TargetHpProgressBar");
    p_classes.Register<game::BuildProgressBar, Component>("Game.UI.BuildProgressBar");
    p_classes.Register<game::ProgressBarHolder, Component>("Game.UI.ProgressBarHolder");
    p_classes.Register<game::FreeSlotIcon, Component>("Game.UI.FreeSlotIcon");
    p_classes.Register<game::HomeScreen, game::Screen>("Game.UI.HomeScreen");
    p_classes.Register<game::InventoryScreen, game::Screen>("Game.UI.InventoryScreen");
    p_classes.Register<game::UpgradeScreen, game::Screen>("Game.UI.UpgradeScreen");
    // Among the interface classes that are not screens, this one, CurrenciesPanel, DebugPanel and
    // ChestCard take the injectable base, while their neighbours take Component. The base argument
    // has to follow the class declaration, so change both together.
    p_classes.Register<game::CardElement, Injectable>("Game.UI.CardElement");
    p_classes.Register<game::LevelIcon, Component>("Game.UI.LevelIcon");
    p_classes.Register<game::CurrenciesPanel, Injectable>("Game.UI.CurrenciesPanel");
    p_classes.Register<game::SpeedButton, Component>("Game.UI.SpeedButton");
    p_classes.Register<game::WaveCaption, Component>("Game.UI.WaveCaption");
    p_classes.Register<game::DebugPanel, Injectable>("Game.UI.DebugPanel");
    p_classes.Register<game::RangeMarker, Component>("Game.UI.RangeMarker");
    p_classes.Register<game::ShopScreen, game::Screen>("Game.UI.ShopScreen");
    p_classes.Register<game::ChestPopup, game::Popup>("Game.UI.ChestPopup");
    p_classes.Register<game::ChestCard, Injectable>("Game.UI.ChestCard");
    p_classes.Register<game::CoinsPack, Component>("Game.UI.CoinsPack");
    // Registered as a Screen and not as a Popup, unlike ChestPopup above.
    p_classes.Register<game::StoreDialog, game::Screen>("Game.UI.StoreDialog");

    // Towers, blockers and resources.
    p_classes.Register<game::Tower, Injectable>("Game.Units.Tower");
    p_classes.Register<game::Blocker, Injectable>("Game.Units.Blocker");
    p_classes.Register<game::Resource, Injectable>("Game.Units.Resource");
    // From this line to the end of the group the classes are plain components, whereas Tower,
    // Blocker and Resource before them are injectable.
    p_classes.Register<game::Particles, Component>("Game.Units.Particles");
    p_classes.Register<game::MissileProjectile, Component>("Game.Units.MissileProjectile");
    p_classes.Register<game::MuzzleFlash, Component>("Game.Units.MuzzleFlash");
    p_classes.Register<game::EnemyCellIndex, Component>("Game.Units.EnemyCellIndex");

    // Cameras.
    p_classes.Register<game::StrategyCamera, Component>("Game.Camera.StrategyCamera");
    // No camera class is registered as the base of another; all four stand side by side under
    // Component.
    p_classes.Register<game::CameraController, Component>("Game.Camera.CameraController");
    p_classes.Register<game::DragController, Component>("Game.Camera.DragController");
    p_classes.Register<game::LevelCamera, Component>("Game.Camera.LevelCamera");

    // Enemies.
    p_classes.Register<game::CharacterEnemy, Component>("Game.Units.CharacterEnemy");
    // Enemy and CharacterEnemy are independent components, neither being the other's base, and the
    // enemy holder prefab adds both to one object. Their names say "Game.Units" although they come
    // after the cameras: the name gives the folder, the position gives the order, and neither
    // follows from the other.
    p_classes.Register<game::Enemy, Component>("Game.Units.Enemy");
}

}  // namespace content
