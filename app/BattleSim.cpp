/*
 * Turns command-line options into one scripted battle without a screen and gathers its figures as
 * text lines. parseBattleSimOptions() fills the options; runBattleSim() seeds the random
 * generator, installs and starts the battle, then applies the scripted keys and actions ahead of
 * each frame. setRunnerScreens() replaces the screens that would wait for a player with immediate
 * answers, and its game-over callback writes into the result while the loop runs. GameManager
 * holds the battle as global state, so the figures are copied out before it is destroyed.
 */
#include "app/BattleSim.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "app/compose/Compose.h"
#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityTower.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/chest/ChestCards.h"
#include "combat/skill/mgrSkill.h"
#include "framework/app/Main.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/files/Files.h"
#include "progression/seams/ProgressionSeams.h"

namespace app {

namespace {
namespace fs = std::filesystem;

template <class T>
bool parseNumber(std::string_view text, T& out) {
  // Succeeds only when the whole text is one number that fits the type: "12x", an empty text, a
  // leading plus or space and an overflowing value all fail. For an unsigned type a minus sign
  // fails too.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// "ID:FRAME" with a frame >= 1; the id may hold ':' itself (the last one splits).
bool parseAtFrame(const std::string& option, const std::string& text, std::vector<BattleSimOptions::AtFrame>& out,
                  std::string& error) {
  // "a:b:30" gives the id "a:b" and frame 30. A colon in first place would leave an empty id and
  // is refused.
  const size_t colon = text.rfind(':');
  BattleSimOptions::AtFrame at;
  if (colon == std::string::npos || colon == 0 || !parseNumber(std::string_view(text).substr(colon + 1), at.frame) ||
      at.frame < 1) {
    error = option + " needs ID:FRAME with a frame >= 1, got '" + text + "'";
    return false;
  }
  at.id = text.substr(0, colon);
  out.push_back(std::move(at));
  return true;
}

// "ID:FRAME" or "ID@X,Y:FRAME", frame >= 1.
bool parseBuild(const std::string& text, std::vector<BattleSimOptions::Build>& out, std::string& error) {
  const size_t colon = text.rfind(':');
  BattleSimOptions::Build b;
  auto fail = [&] {
    error = "--build needs ID:FRAME or ID@X,Y:FRAME with a frame >= 1, got '" + text + "'";
    return false;
  };
  if (colon == std::string::npos || !parseNumber(std::string_view(text).substr(colon + 1), b.frame) || b.frame < 1)
    return fail();
  std::string head = text.substr(0, colon);
  if (const size_t at = head.find('@'); at != std::string::npos) {
    const std::string place = head.substr(at + 1);
    const size_t comma = place.find(',');
    float x = 0, y = 0;
    // from_chars also accepts "inf" and "nan" for a float, so the values are checked for being
    // finite before they become a position.
    if (comma == std::string::npos || !parseNumber(std::string_view(place).substr(0, comma), x) ||
        !parseNumber(std::string_view(place).substr(comma + 1), y) || !std::isfinite(x) || !std::isfinite(y))
      return fail();
    b.at = std::make_pair(x, y);
    head = head.substr(0, at);
  }
  // Checked after the place is cut away, so both ":5" and "@1,2:5" are refused for want of an id.
  if (head.empty()) return fail();
  b.id = std::move(head);
  out.push_back(std::move(b));
  return true;
}

// The runner's stand-ins for the shop card, a kill effect and the build buttons, before `frame`.
void applyAtFrame(const BattleSimOptions& o, int frame) {
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  // Within one frame builds come first, then potions, then kills, whatever their order on the
  // command line; options of the same kind keep their order.
  for (const auto& b : o.builds) {
    if (b.frame != frame) continue;
    if (!b.at) {
      // A refused build is logged and the run goes on, so the building is simply absent from the
      // report.
      if (!gm->createTowerUnderHero(b.id)) platform::log::warning("battle_sim: --build " + b.id + " was refused under the hero");
    } else if (auto tower = gm->createTower(b.id)) {
      tower->setBornPosition({b.at->first, b.at->second});
    }
  }
  for (const auto& w : o.waters)
    if (w.frame == frame) gm->addWater(w.id);
  for (const auto& k : o.kills) {
    if (k.frame != frame || !gm->monsterList) continue;
    for (const auto& m : gm->monsterList->getList())
      if (m && !m->isDead && m->roleDb && m->roleDb->id == k.id) {
        m->dead();
        // One option kills one monster, and the list is not walked any further after dead() has
        // run. When no live monster has the role id, nothing happens.
        break;
      }
  }
}

// Prints -0.00 as 0.00, so a run at rest prints the same line every time.
float noNegativeZero(float v) { return std::fabs(v) < 0.005f ? 0.0f : v; }
}  // namespace

std::string BattleSimResult::text() const {
  // Time and hero position pass through noNegativeZero() because they print with two decimals:
  // -0.003 would come out as -0.00 and prints as 0.00, while -0.007 stays -0.01.
  return fmt::format("frames={} time={:.2f} kills={} level={} wave={} monsters={} peak={} hero={:.2f},{:.2f} outcome={} end_frame={}",
                     frames, noNegativeZero(time), kills, level, wave, monsters, peak, noNegativeZero(heroX),
                     noNegativeZero(heroY), outcome, endFrame);
}

std::vector<std::string> BattleSimResult::lines() const {
  std::vector<std::string> out{text()};
  for (const auto& w : weapons)
    out.push_back(fmt::format("weapon={} class={} shots={} damage={} kills={}", w.id, w.classId, w.shots,
                              static_cast<long long>(std::floor(w.damage)), w.kills));
  // The line appears even when no building is left, as the bare word "buildings". Hit points are
  // rounded down, so 99.6 of 100 reads 99/100 and a damaged building does not look whole.
  if (reportBuildings) {
    std::string line = "buildings";
    for (const auto& b : buildings)
      line += fmt::format(" {}:{}:{}/{}", b.id, b.state, static_cast<long long>(std::floor(b.hp)),
                          static_cast<long long>(std::floor(b.maxHp)));
    out.push_back(std::move(line));
  }
  return out;
}

std::string battleSimUsage() {
  return "usage: battle_sim [options]\n"
         "  --cfg FILE         configuration document (default: the shipped one)\n"
         "  --map ID           map id (default 1)\n"
         "  --hero ID          hero id (default 1)\n"
         "  --frames N         frames to run on the fixed 1/60 s clock (default 600)\n"
         "  --seed S           seed of the shared random generator (default 1)\n"
         "  --fps N            the frame rate the monster cap reads (default 60)\n"
         "  --keys KEY:A-B     hold a key (D, LeftControl, F1 ...) from frame A to frame B (repeatable, or comma-separated)\n"
         "  --water ID:FRAME   buy potion ID before frame FRAME, as the shop does (repeatable)\n"
         "  --kill ROLE:FRAME  kill the first live monster of role id ROLE before frame FRAME (repeatable)\n"
         "  --weapon ID        give the hero this weapon at the start and report it (repeatable, or comma-separated)\n"
         "  --build ID:FRAME   build ID under the hero before frame FRAME, as the build button does (repeatable);\n"
         "                     ID@X,Y:FRAME builds it at (X, Y) as a map object; implies --buildings\n"
         "  --buildings        report every building at the end: ID:STATE:HP/MAXHP in list order\n"
         "  --help             show this text\n";
}

std::optional<BattleSimOptions> parseBattleSimOptions(const std::vector<std::string>& args, std::string& error) {
  // Options are read from left to right: a repeated single value such as --map replaces the
  // earlier one, while keys, potions, kills, builds and weapons add up.
  BattleSimOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index onto the value, so the loop continues with the argument after it.
    // The value is taken as it stands, even when it starts with a dash.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    auto number = [&](auto& out, bool positive) {
      const std::string* v = value();
      if (!v) return false;
      // A signed "-5" parses and is refused by the range check; for the unsigned seed the parse
      // itself already fails. Zero is accepted where `positive` is false, so --frames 0 starts a
      // battle and runs no frame.
      if (!parseNumber(*v, out) || out < 0 || (positive && out == 0)) {
        error = a + " needs a whole number " + (positive ? "> 0" : ">= 0") + ", got '" + *v + "'";
        return false;
      }
      return true;
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after the help flag, so a bad option behind it is still an error.
      o.help = true;
    } else if (a == "--cfg" || a == "--map" || a == "--hero") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      (a == "--cfg" ? o.cfg : a == "--map" ? o.map : o.hero) = *v;
    } else if (a == "--frames") {
      if (!number(o.frames, false)) return std::nullopt;
    } else if (a == "--seed") {
      if (!number(o.seed, false)) return std::nullopt;
    } else if (a == "--fps") {
      if (!number(o.fps, false)) return std::nullopt;
    } else if (a == "--keys") {
      const std::string* v = value();
      if (!v || !parseHeldKeys(*v, o.keys, error)) return std::nullopt;
    } else if (a == "--water" || a == "--kill") {
      const std::string* v = value();
      if (!v || !parseAtFrame(a, *v, a == "--water" ? o.waters : o.kills, error)) return std::nullopt;
    } else if (a == "--build") {
      const std::string* v = value();
      if (!v || !parseBuild(*v, o.builds, error)) return std::nullopt;
      o.buildings = true;
    } else if (a == "--buildings") {
      o.buildings = true;
    } else if (a == "--weapon") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      size_t from = 0;
      // Splits at the commas: "3,7" yields "3", moves `from` to 2, yields "7" and stops. "3,",
      // ",3" and an empty value each produce an empty id and are refused.
      while (true) {
        const size_t comma = v->find(',', from);
        std::string id = v->substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (id.empty()) {
          error = "--weapon needs weapon ids, got '" + *v + "'";
          return std::nullopt;
        }
        o.weapons.push_back(std::move(id));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

void setRunnerScreens(std::function<void(bool success)> onGameOver) {
  BattleSeams::screens.openGameOver = std::move(onGameOver);
  // These answers look up GameManager::Inst when they are called, since they are set before the
  // battle exists. Both revive counts are cleared ahead of gameOver(false), so it starts with no
  // revive left.
  BattleSeams::screens.openRevive = [] {
    GameManager::adRevieveCount = 0;
    if (GameManager::Inst && GameManager::Inst->hero) GameManager::Inst->hero->reviveValue = 0;
    if (GameManager::Inst) GameManager::Inst->gameOver(false);
  };
  mgrSkill::screens.openLevelUp = [](const std::vector<std::string>& skillIds) {
    // With an empty offer or no hero the level-up passes without a skill.
    if (!skillIds.empty() && GameManager::Inst && GameManager::Inst->hero)
      GameManager::Inst->hero->addSkill(skillIds.front());
  };
  // The recruit offer is declined: nothing is taken and the battle is not held.
  ProgressionSeams::screens.roleShop = [] {};
  // A chest grants its coins as the screen does and every card at once (the first super for
  // the super choice).
  mgrSkill::screens.openChest = [](const mgrSkill::SkillList& skills) {
    // Coins are granted before the cards. Of the supers just the first is taken, and the check
    // keeps front() from being called on an empty list.
    auto chest = ChestCards::arrange(skills);
    ChestCards::grantCoins(ChestCards::drawCoins(chest.coinBase));
    ChestCards::grantSkills(chest.cards);
    if (!chest.supers.empty()) ChestCards::grantSkills({chest.supers.front()});
  };
}

std::optional<BattleSimResult> runBattleSim(const BattleSimOptions& options) {
  using namespace platform;
  // Seed and clock are set before the battle is installed, so random draws made during the set-up
  // follow the seed as well.
  Random::seed(options.seed);
  Time::useFixedStep();

  // The folder name comes from the system's random source, not the shared generator, so it uses up
  // no draws of the seeded sequence and two runs at once get separate folders.
  const fs::path dataDir = fs::temp_directory_path() / fmt::format("battle_sim-{}", std::random_device{}());
  // Removes the folder on each way out of the function. It is declared before the other locals and
  // so is destroyed after them, and the error code form keeps a failed removal from throwing out
  // of the destructor.
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dataDir};

  compose::BattleSetup setup;
  setup.dataDir = dataDir;
  if (!options.cfg.empty()) {
    setup.cfgText = files::readFile(options.cfg);
    // An empty file is treated like one that cannot be read, since both give an empty text.
    if (setup.cfgText.empty()) {
      log::error("battle_sim: cannot read the configuration " + options.cfg);
      return std::nullopt;
    }
  }
  if (!compose::installBattle(setup)) return std::nullopt;

  // Sets just the measured rate; the clock keeps its fixed step, so 600 frames stay 10 seconds of
  // clock time at any --fps.
  Main::fps = options.fps;

  BattleSimResult result;
  int frame = 0;
  setRunnerScreens([&](bool success) {
    // Frames count from 1 in the loop, so 0 can mean that no end was seen. The first call fixes
    // the end frame, while the outcome follows the latest call. The callback holds references to
    // `result` and `frame`, so it is valid only while this function runs.
    if (result.endFrame == 0) result.endFrame = frame;
    result.outcome = success ? "success" : "failure";
  });
  compose::BattleStart start;
  start.mapId = options.map;
  start.heroId = options.hero;
  start.weaponIds = options.weapons;
  // Shared ownership keeps the chosen weapons readable at the end even if the battle has let go of
  // them.
  std::vector<std::shared_ptr<EntityWeapon>> chosen;
  if (!compose::startBattle(start, &chosen)) {
    GameManager::destroy();
    return std::nullopt;
  }

  // Counts in the variable the callback captured, so an end is recorded with the frame being run.
  // A game over does not stop the loop: the requested number of frames is run in full.
  for (frame = 1; frame <= options.frames; ++frame) {
    // Presses and releases apply at the next Input phase: a key held from FIRST goes in before
    // frame FIRST, and goes out before frame LAST + 1.
    applyHeldKeys(options.keys, frame);
    applyAtFrame(options, frame);
    Frame::runFrame();
    // Sampled once after each frame, so a monster that comes and goes within one frame does not
    // raise the peak.
    result.peak = std::max(result.peak, GameManager::totalMonsterCount);
  }
  // The loop leaves the counter one too high, 601 for 600 frames; it is put back to the last frame
  // that ran.
  frame = options.frames;

  result.frames = options.frames;
  result.time = GameManager::gameTime;
  result.kills = GameManager::killCount;
  result.level = GameManager::curExpLevel;
  result.wave = GameManager::Inst ? GameManager::Inst->waveIndex() + 1 : 0;
  result.monsters = GameManager::totalMonsterCount;
  if (GameManager::Inst && GameManager::Inst->hero) {
    const Vector2 p = GameManager::Inst->hero->position();
    result.heroX = p.x;
    result.heroY = p.y;
  }
  for (size_t i = 0; i < chosen.size(); ++i) {
    BattleSimResult::WeaponStats w;
    w.id = options.weapons[i];
    // A weapon that was not given keeps its id with zero figures, so the report still has one line
    // per requested weapon, matched by index with options.weapons.
    if (const auto& weapon = chosen[i]) {
      w.classId = weapon->weaponDb ? weapon->weaponDb->classId : 0;
      w.shots = weapon->totalShotCount;
      w.damage = weapon->totalDamage;
      w.kills = weapon->totalKillCount;
    }
    result.weapons.push_back(w);
  }
  result.reportBuildings = options.buildings;
  if (GameManager::Inst)
    for (const auto& b : GameManager::Inst->buildingList) {
      if (!b) continue;
      BattleSimResult::BuildingStats s;
      // A building without a role entry is still listed, with an empty id.
      s.id = b->roleDb ? b->roleDb->id : "";
      s.state = b->fsm.getState();
      s.hp = b->curHp();
      s.maxHp = b->getMaxHp();
      result.buildings.push_back(std::move(s));
    }
  // Comes after the last read of the battle: hero, wave and buildings are reached through
  // GameManager::Inst above.
  GameManager::destroy();
  return result;
}

}  // namespace app
