// Explicit registrations of classes by name or id. They are calls made from here, never
// self-registering statics: a static library drops an object file nothing references, and its
// registration with it.
#include "app/compose/Compose.h"

#include "battle/actors/Monster.h"
#include "battle/actors/MonsterAStar.h"
#include "battle/actors/MonsterBigBoss.h"
#include "battle/actors/MonsterSkill.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/AiPathForMon.h"
#include "battle/world/AnimDoor.h"
#include "battle/world/AnimPlaneFlyToGetRole.h"
#include "battle/world/AnimPlayer.h"
#include "battle/world/CameraController.h"
#include "battle/world/CameraFollow.h"
#include "channel/promotion/CustomTryPlayWechat.h"
#include "channel/screens/CustomMaskLoader.h"
#include "battle_ui/dormant/CustomDrawPanel.h"
#include "battle_ui/dormant/CustomExpBar.h"
#include "battle_ui/dormant/CustomGameMark.h"
#include "battle_ui/dormant/CustomPropItem.h"
#include "battle_ui/dormant/CustomScoreBar.h"
#include "battle_ui/hud/HudEffects.h"
#include "battle_ui/chest/CustomSkillItem2.h"
#include "battle_ui/chest/CustomSkillItemSuper.h"
#include "battle_ui/levelup/CustomMiJiItem.h"
#include "battle_ui/levelup/CustomSKillDetailItem.h"
#include "battle_ui/buildings/CustomBuildingItem.h"
#include "battle_ui/buildings/CustomCostItem.h"
#include "battle_ui/levelup/CustomSkillItem.h"
#include "battle_ui/shop/CustomShopRoleItem.h"
#include "battle_ui/shop/CustomSkillItemBuy.h"
#include "battle_ui/towerdefence/CustomTowerSelectItem.h"
#include "battle_ui/widgets/CustomArrowItem.h"
#include "battle_ui/widgets/CustomCounterBar.h"
#include "battle_ui/widgets/CustomDamageNum.h"
#include "battle_ui/widgets/CustomJoyStick.h"
#include "battle_ui/widgets/CustomSettingToggle.h"
#include "battle_ui/widgets/CustomWeaponInfoItem.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "combat/boss/Boss_01.h"
#include "combat/boss/Boss_02.h"
#include "combat/boss/Boss_03.h"
#include "combat/boss/Boss_03_Ray.h"
#include "combat/boss/Boss_04.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "combat/bullet/views/StrikeViewComponents.h"
#include "combat/fx/EffectComponents.h"
#include "combat/loot/EntityFire.h"
#include "combat/tower/TowerKinds.h"
#include "combat/trap/TrapKinds.h"
#include "combat/weapon/TrapAndSelfDestructWeapons.h"
#include "combat/weapon/WeaponKinds.h"
#include "devtools/widgets/CustomEditorOption.h"
#include "devtools/widgets/CustomEditorWidgets.h"
#include "devtools/testing/TestComponents.h"
#include "framework/ui/GTweenBlur.h"
#include "lobby/cdkey/CustomBtnChoice.h"
#include "lobby/cdkey/CustomHuoDongSignItem.h"
#include "lobby/cdkey/CustomKeybord.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/maplist/CustomMapItem.h"
#include "lobby/maplist/CustomMapItemUnlockItem.h"
#include "lobby/pata/CustomPaTaItem.h"
#include "lobby/pata/CustomPaTaWeaponItem.h"
#include "lobby/pata/CustomWeaponLevelStateItem.h"
#include "lobby/roleselect/CustomRoleItem.h"
#include "lobby/starmap/CustomEvoItem.h"
#include "lobby/starmap/CustomSiShenMapItem.h"
#include "lobby/starmap/CustomTaUpItem.h"
#include "lobby/store/CustomStoreItem.h"
#include "lobby/quest/CustomAchItem.h"
#include "lobby/quest/CustomDailyItem.h"
#include "lobby/quest/CustomWeekQuestItem.h"
#include "lobby/signin/CustomSigninItem.h"
#include "lobby/upgrade/CustomUpItem.h"
#include "lobby/upgrade/CustomUpLevelStateItem.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/ComponentRegistry.h"
#include "progression/cinema/CustomTalkBox.h"

namespace compose {

// Widget classes join this table as their screens are written, one row each, in the order
// "ui://channel/...", "ui://debug/...", then "ui://main/...".
const std::vector<RegisterFui::Row>& widgetRows() {
  // Built on the first call, not at load time: the URL members belong to classes of other
  // translation units, and a table at namespace scope could read them before they are initialised.
  // Each row names its class twice, once as the type and once for the URL, and both must change
  // together: a copied row with only one of them edited can still compile and bind a URL to the
  // wrong widget.
  static const std::vector<RegisterFui::Row> table = {
      RegisterFui::row<CustomTryPlayWechat>(CustomTryPlayWechat::URL),
      // The developer editor widgets.
      RegisterFui::row<CustomEditorCheckBox>(CustomEditorCheckBox::URL),
      RegisterFui::row<CustomEditorColor>(CustomEditorColor::URL),
      RegisterFui::row<CustomEditorInput>(CustomEditorInput::URL),
      RegisterFui::row<CustomEditorOption>(CustomEditorOption::URL),
      RegisterFui::row<CustomEditorSlider>(CustomEditorSlider::URL),
      RegisterFui::row<CustomEditorTextrue>(CustomEditorTextrue::URL),
      RegisterFui::row<CustomBtnCdkey>(CustomBtnCdkey::URL),
      RegisterFui::row<CustomCoinBar>(CustomCoinBar::URL),
      RegisterFui::row<CustomTalkBox>(CustomTalkBox::URL),
      RegisterFui::row<CustomStoreItem>(CustomStoreItem::URL),
      RegisterFui::row<CustomDailyItem>(CustomDailyItem::URL),
      RegisterFui::row<CustomWeekQuestItem>(CustomWeekQuestItem::URL),
      RegisterFui::row<CustomAchItem>(CustomAchItem::URL),
      RegisterFui::row<CustomSigninItem>(CustomSigninItem::URL),
      RegisterFui::row<CustomKeybord>(CustomKeybord::URL),
      RegisterFui::row<CustomHuoDongSignItem>(CustomHuoDongSignItem::URL),
      RegisterFui::row<CustomBtnChoice>(CustomBtnChoice::URL),
      RegisterFui::row<CustomBtnNoChoice>(CustomBtnNoChoice::URL),
      RegisterFui::row<CustomSiShenMapItem>(CustomSiShenMapItem::URL),
      RegisterFui::row<CustomTaUpItem>(CustomTaUpItem::URL),
      RegisterFui::row<CustomEvoItem>(CustomEvoItem::URL),
      // The climbing-tower cards.
      RegisterFui::row<CustomPaTaItem>(CustomPaTaItem::URL),
      RegisterFui::row<CustomPaTaWeaponItem>(CustomPaTaWeaponItem::URL),
      RegisterFui::row<CustomWeaponLevelStateItem>(CustomWeaponLevelStateItem::URL),
      // The map list and the role selection.
      RegisterFui::row<CustomMapItem>(CustomMapItem::URL),
      RegisterFui::row<CustomMapItemUnlockItem>(CustomMapItemUnlockItem::URL),
      RegisterFui::row<CustomRoleItem>(CustomRoleItem::URL),
      // The upgrade cards and the settings switch.
      RegisterFui::row<CustomUpItem>(CustomUpItem::URL),
      RegisterFui::row<CustomUpLevelStateItem>(CustomUpLevelStateItem::URL),
      RegisterFui::row<CustomSettingToggle>(CustomSettingToggle::URL),
      // The battle HUD's widgets.
      RegisterFui::row<CustomJoyStick>(CustomJoyStick::URL),
      RegisterFui::row<CustomCounterBar>(CustomCounterBar::URL),
      RegisterFui::row<CustomAngelAnim>(CustomAngelAnim::URL),
      RegisterFui::row<CustomScreenMask>(CustomScreenMask::URL),
      RegisterFui::row<CustomDayNightTime>(CustomDayNightTime::URL),
      RegisterFui::row<CustomTimeBar>(CustomTimeBar::URL),
      RegisterFui::row<CustomSKillShowItem>(CustomSKillShowItem::URL),
      RegisterFui::row<CustomGameQuestItem>(CustomGameQuestItem::URL),
      RegisterFui::row<CustomGameBox>(CustomGameBox::URL),
      RegisterFui::row<CustomDamageNum>(CustomDamageNum::URL),
      RegisterFui::row<CustomArrowItem>(CustomArrowItem::URL),
      RegisterFui::row<CustomBtnBuildTower>(CustomBtnBuildTower::URL),
      RegisterFui::row<CustomMaskLoader>(CustomMaskLoader::URL),
      RegisterFui::row<CustomTowerSelectItem>(CustomTowerSelectItem::URL),
      // The level-up screen's cards and the info cards.
      RegisterFui::row<CustomWeaponInfoItem>(CustomWeaponInfoItem::URL),
      RegisterFui::row<CustomSkillItem>(CustomSkillItem::URL),
      RegisterFui::row<CustomSKillDetailItem>(CustomSKillDetailItem::URL),
      RegisterFui::row<CustomMiJiItem>(CustomMiJiItem::URL),
      // The battle's shop, recruit and chest cards.
      RegisterFui::row<CustomShopRoleItem>(CustomShopRoleItem::URL),
      RegisterFui::row<CustomSkillItemBuy>(CustomSkillItemBuy::URL),
      RegisterFui::row<CustomSkillItem2>(CustomSkillItem2::URL),
      RegisterFui::row<CustomSkillItemSuper>(CustomSkillItemSuper::URL),
      // The building popups' rows.
      RegisterFui::row<CustomBuildingItem>(CustomBuildingItem::URL),
      RegisterFui::row<CustomCostItem>(CustomCostItem::URL),
      // Widgets no screen creates (CustomRaidBar is not registered either).
      RegisterFui::row<CustomScoreBar>(CustomScoreBar::URL),
      RegisterFui::row<CustomDrawPanel>(CustomDrawPanel::URL),
      RegisterFui::row<CustomExpBar>(CustomExpBar::URL),
      RegisterFui::row<CustomGameMark>(CustomGameMark::URL),
      RegisterFui::row<CustomPropItem>(CustomPropItem::URL),
  };
  // The reference stays valid until the program ends, since the table is a local static and const.
  // Each caller gets the same rows in the same order.
  return table;
}

// Each entity class adds one line here with its class id, e.g.
//   GameManager::registerMonsterCreator(kClassId, GameManager::createMonsterCreator<MonsterKind>());
// GameManager::initSetting builds the tables from what is registered.
void registerCreators() {
  // Bullets: the plain bullet, then the kinds of slots 1 to 22.
  GameManager::registerBulletCreator(0, GameManager::createCreator<EntityBullet>());
  // This helper takes the slots after 0, so a new bullet kind belongs in WeaponKinds. Bullets and
  // weapons are two separate calls on that class: leaving one out would leave its own ids without
  // factories even though the other's are registered.
  WeaponKinds::registerBulletKinds();
  // Weapons.
  WeaponKinds::registerWeaponKinds();
  // Monsters.
  GameManager::registerMonsterCreator(0, GameManager::createMonsterCreator<Monster>());
  // The number is the class id under which the factory is filed, not a position in this list, so
  // moving a class to another number changes what that id creates. The monster ids used here run
  // from 0 to 7 without a gap, which makes 8 the next free one.
  GameManager::registerMonsterCreator(1, GameManager::createMonsterCreator<MonsterBigBoss>());
  // The numbers in the boss names are not the ids: Boss_01 is 2, Boss_02 is 3, Boss_03 is 5 and
  // Boss_04 is 7, because 4 and 6 belong to MonsterSkill and MonsterAStar. Looking for Boss_04
  // under id 4 would give a MonsterSkill.
  GameManager::registerMonsterCreator(2, GameManager::createMonsterCreator<Boss_01>());
  GameManager::registerMonsterCreator(3, GameManager::createMonsterCreator<Boss_02>());
  GameManager::registerMonsterCreator(4, GameManager::createMonsterCreator<MonsterSkill>());
  GameManager::registerMonsterCreator(5, GameManager::createMonsterCreator<Boss_03>());
  GameManager::registerMonsterCreator(6, GameManager::createMonsterCreator<MonsterAStar>());
  GameManager::registerMonsterCreator(7, GameManager::createMonsterCreator<Boss_04>());
  // Towers.
  TowerKinds::registerTowerKinds();
  // Traps have a helper of their own, so a new trap kind is added in TrapKinds and needs no line
  // here.
  TrapKinds::registerTrapKinds();
  // The breakable loot object of the map's fireId.
  GameManager::registerFireCreator(GameManager::createMonsterCreator<EntityFire>());
}

// Each component that a prefab or scene names adds one line here, e.g.
//   platform::ComponentRegistry::registerType<MapView>("MapView");
void registerComponentTypes() {
  using platform::ComponentRegistry;
  namespace physics = platform::physics;
  namespace render = platform::render;
  // The engine's: physics bodies and shapes, drawn things, cameras.
  ComponentRegistry::registerType<physics::Rigidbody2D>("Rigidbody2D");
  // The string is what a prefab or scene writes and has to match it letter for letter. The
  // compiler checks only the class in the angle brackets: when a class is renamed, the string must
  // stay as the assets have it, and a typing error in it does not show until an asset asks for the
  // name.
  ComponentRegistry::registerType<physics::CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::registerType<physics::BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::registerType<physics::PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::registerType<physics::TilemapCollider2D>("TilemapCollider2D");
  ComponentRegistry::registerType<render::SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::registerType<render::LineRenderer>("LineRenderer");
  ComponentRegistry::registerType<render::TrailRenderer>("TrailRenderer");
  ComponentRegistry::registerType<render::ParticleSystem>("ParticleSystem");
  ComponentRegistry::registerType<render::Animator>("Animator");
  ComponentRegistry::registerType<render::TextMesh>("TextMesh");
  // The tile map and its renderer are two components with two names, so a prefab that lists both
  // on one object needs both lines.
  ComponentRegistry::registerType<render::Tilemap>("Tilemap");
  ComponentRegistry::registerType<render::TilemapRenderer>("TilemapRenderer");
  ComponentRegistry::registerType<render::Camera>("Camera");
  // The registered names leave out the namespaces: platform::pathfinding::GridGraph is known as
  // plain GridGraph. The engine's and the game's types share one set of names, so a game class
  // called Seeker or Camera would need a different string.
  ComponentRegistry::registerType<platform::pathfinding::GridGraph>("GridGraph");
  ComponentRegistry::registerType<platform::pathfinding::Seeker>("Seeker");
  ComponentRegistry::registerType<platform::pathfinding::PathAgent>("PathAgent");
  // The framework's: the screen blur on a camera.
  ComponentRegistry::registerType<GTweenBlur>("GTweenBlur");
  // The battle's.
  ComponentRegistry::registerType<SpriteSheetPlayer>("SpriteSheetPlayer");
  // The string equals the class name in these lines, but registerType is given it by hand: a new
  // line needs both written out and kept the same as in the assets.
  ComponentRegistry::registerType<CameraController>("CameraController");
  ComponentRegistry::registerType<CameraFollow>("CameraFollow");
  ComponentRegistry::registerType<AiPathForMon>("AiPathForMon");
  ComponentRegistry::registerType<AnimDoor>("AnimDoor");
  ComponentRegistry::registerType<AnimPlaneFlyToGetRole>("AnimPlaneFlyToGetRole");
  ComponentRegistry::registerType<AnimPlayer>("AnimPlayer");
  // The combat content's view components.
  EffectComponents::registerTypes();
  // These helpers register groups of view components under names they hold themselves. A name that
  // is not in this function may therefore already be registered: look in EffectComponents,
  // BulletViewComponents and AreaViewComponents before adding a line for it.
  BulletViewComponents::registerTypes();
  AreaViewComponents::registerTypes();
  // The boss pieces and the two weapon components after them stand here one by one. A new piece
  // needs its own line even when its boss is already among the monster creators: the creators make
  // entities by id, while this registry is asked for components by name.
  ComponentRegistry::registerType<Boss_Acid_Anim>("Boss_Acid_Anim");
  ComponentRegistry::registerType<Boss_03_Anim>("Boss_03_Anim");
  ComponentRegistry::registerType<Boss_03_Hand_Anim>("Boss_03_Hand_Anim");
  ComponentRegistry::registerType<Boss_03_Ray_Anim>("Boss_03_Ray_Anim");
  ComponentRegistry::registerType<Boss_03_Ray_Line>("Boss_03_Ray_Line");
  ComponentRegistry::registerType<WeaponShotOnce>("WeaponShotOnce");
  ComponentRegistry::registerType<WeaponYunShiSmall>("WeaponYunShiSmall");
  // The developers' test scene components.
  ComponentRegistry::registerType<TestMono>("TestMono");
  // No build condition surrounds the test components, so a scene that names one of them finds it
  // in every build.
  ComponentRegistry::registerType<TestTools>("TestTools");
  ComponentRegistry::registerType<TestRot>("TestRot");
  ComponentRegistry::registerType<MainTest>("MainTest");
  ComponentRegistry::registerType<Tessar2JavaScript>("Tessar2JavaScript");
}

// Of the three, only the widget rows wait: the lambda stores a call for later, while the creators
// and the component types are registered before this function returns. The lambda fetches the
// table when it runs, so no row is built here.
void installRegistrations() {
  // The UI exists only once start-up has set it up: start-up registers the rows then.
  StartupSeams::registerWidgets = [] { RegisterFui::registerClass(widgetRows()); };
  // The creators must be in place before GameManager::initSetting builds its tables from them.
  // That call is the last row of managers(), which start-up runs at the splash; a creator
  // registered after it would be missing from the tables.
  registerCreators();
  // Component types have to be known before the first prefab or scene that names them is loaded.
  // Registering them here, ahead of the entry object, covers what start-up itself loads as well.
  registerComponentTypes();
}

}  // namespace compose
