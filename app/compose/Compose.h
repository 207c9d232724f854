// The start-up composition: the one place that knows every subsystem. The framework and the
// subsystems below it call each other only through seams and interfaces they own; this library
// fills them, holds the tables that name every subsystem's classes (the managers of the splash
// steps, the widget classes, the entity creators, the prefab component types) and sets up a
// battle without the SDK for the runners, the benchmarks and the test fixtures.
//
// To extend: a new manager joins managers() (ManagerTable.cpp); a widget class joins widgetRows()
// and an entity class its creator table (Registrations.cpp); a battle part wires itself in
// installBattle (Battle.cpp); a seam of a screen or manager is filled in installSeams (Seams.cpp).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/StartupSeams.h"
#include "framework/ui/RegisterFui.h"

class EntityWeapon;
namespace platform {
class GameObject;
}

namespace compose {

// ---- what the game takes at start-up (the runner calls installGame before the entry object)

// The in-process SDK as the SDK middleware's bridge off Android, and the save record kept through
// the middleware: its files by the middleware's save-file functions, its cloud copy by the
// channel's cloud-storage command.
void installSdkBridge();
// The calls between subsystems that do not include each other (statistics, ads, the switch and
// guide managers' answers).
void installLinks();
// Every seam of start-up, the screens, the widgets and the save record, installLinks and
// installBattleSeams.
void installSeams();
// What the battle asks of the other subsystems, and what start-up, the dialog (its pause bits) and
// progression ask of the battle.
void installBattleSeams();
// What the subsystems below the developer tools open of them (Devtools.cpp).
void installDevtoolsSeams();
// The widget rows (registered by start-up once the UI is set up), the entity creators and the
// prefab component types.
void installRegistrations();
// installSdkBridge, installSeams and installRegistrations: what the game takes before it starts.
void installGame();

// ---- the tables

// The managers of the splash steps "initBaseModule" and "initManager", in the game's order.
std::vector<StartupSeams::ManagerRow> baseModules();
std::vector<StartupSeams::ManagerRow> managers();
// Every widget class by its UI URL, in registration order.
const std::vector<RegisterFui::Row>& widgetRows();
// The entity classes' factories into GameManager's four creator tables.
void registerCreators();
// The components that prefabs and scenes name: the engine's physics and drawing types and the
// game's.
void registerComponentTypes();

// ---- a battle without the SDK

struct BattleSetup {
  // The save record's folder (made when missing); also the persistent data folder.
  std::filesystem::path dataDir;
  // The asset tree read in loose mode (its root stands for "Assets"); empty: the source tree's.
  std::filesystem::path assetsRoot;
  // The configuration document; empty: the tree's "Game/cfg/allCfgDb.json".
  std::string cfgText;
  // The skill document; empty: the tree's "Game/cfg/skill_data.json".
  std::string skillText;
  // The layer file; empty: the tree's "Game/cfg/physics_layers.json".
  std::string layerText;
};

// The source tree's asset folder.
std::filesystem::path sourceAssetsRoot();

// The battle's share of start-up, whole and at once: the seams and the save record on the
// folder, the loaders over a loose-mode asset-bundle manager, the configuration with the map and
// weapon records, the layer file, the skill document cached for mgrSkill, the registrations
// (entity creators, prefab component types) and the game settings with the creator tables. False
// (logged) when the configuration or the layer file does not load.
bool installBattle(const BattleSetup& setup);

// The managers a battle reads (items, goals, quests, sound, language, weekly quests, skills, roles,
// store), added in start-up's order to a new persistent entry object "Main". They load on their
// first frame, so run one frame before creating a battle.
platform::GameObject* addBattleManagers();

// A battle as the lobby starts one, run on the frame loop up to its start: the battle scene (its
// camera rig), the managers a battle reads, the lobby's choices (multipliers 1, no weapon), the
// battle object, its preload and the start. False (logged) when a step does not finish; the
// battle object may then exist without having started.
// Chosen weapons join the hero once it exists, in the order given, with their views and bullet
// chains in the battle's preload; an id without a weapon_db row refuses the battle.
struct BattleStart {
  std::string mapId = "1";
  std::string heroId = "1";
  std::vector<std::string> weaponIds;
};
// `chosen` (when given) receives the weapons made for weaponIds, in order.
bool startBattle(const BattleStart& start, std::vector<std::shared_ptr<EntityWeapon>>* chosen = nullptr);
// startBattle without the start: what the battle screen finds when it opens (it starts the battle).
bool prepareBattle(const BattleStart& start);

// Puts the skill document in the resource cache, as the splash's preload leaves it.
void cacheSkillDocument(const std::string& text);

}  // namespace compose
