/*
 * Turns drawn skills into a chest layout and hands out its contents. arrange sorts the super cards
 * from the rest and picks coin base and effect by the number of cards left; drawCoins turns a base
 * into a random amount, and the two grant functions credit coins and skills.
 */
#include "battle_ui/chest/ChestCards.h"

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/QFMath.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/db.h"
#include "progression/inventory/mItem.h"

ChestCards::Chest ChestCards::arrange(const std::vector<SkillPtr>& drawn) {
  Chest chest;
  chest.cards = drawn;
  // Goes backwards so that erasing a card does not shift those still to be visited; the supers
  // therefore end up in reverse draw order.
  for (size_t i = chest.cards.size(); i-- > 0;)
    if (chest.cards[i] && chest.cards[i]->bSuper) {
      chest.supers.push_back(chest.cards[i]);
      chest.cards.erase(chest.cards.begin() + static_cast<std::ptrdiff_t>(i));
    }
  if (chest.supers.size() == 1) {
    // A lone super is never the last card.
    const int others = static_cast<int>(chest.cards.size());
    const int at = others > 0 ? QFMath::random(0, others - 1) : 0;
    chest.cards.insert(chest.cards.begin() + at, chest.supers.front());
    chest.supers.clear();
  } else if (chest.supers.size() >= 2) {
    // Stands in for the supers, which stay in their own list. Added last, it survives the trim at
    // the front: three ordinary cards and two supers make four cards, trimmed to three, with coin
    // base 175.
    if (auto placeholder = mgrSkill::getSkill(kPlaceholderId)) chest.cards.push_back(placeholder);
  }
  if (chest.cards.size() == 4 || chest.cards.size() == 2) chest.cards.erase(chest.cards.begin());
  switch (chest.cards.size()) {
    case 1:
      chest.coinBase = 75;
      chest.effect = "BoxEffect1";
      break;
    case 3:
      chest.coinBase = 175;
      chest.effect = "BoxEffect2";
      break;
    case 5:
      chest.coinBase = 300;
      chest.effect = "BoxEffect3";
      break;
    default:
      break;
  }
  return chest;
}

// Base 75 at rate 1 gives about 56 to 94 coins; a map without a row counts as rate 1.
int ChestCards::drawCoins(int base) {
  auto map = db::get_map_db(GameManager::mapId());
  const float rate = map ? map->boxCoinRate : 1.0f;
  return static_cast<int>(std::lround(static_cast<float>(base) * QFMath::random(0.75f, 1.25f) * rate));
}

void ChestCards::grantCoins(int coins) {
  if (coins <= 0) return;
  if (mItem::Inst) mItem::Inst->addItem("2", coins, -1);
  // The battle total grows even when there is no inventory to credit.
  GameManager::totalCoin += coins;
}

void ChestCards::grantSkills(const std::vector<SkillPtr>& cards) {
  Hero* hero = GameManager::battleHero();
  if (!hero) return;
  // The placeholder is only for show and is not granted; supers held apart by arrange reach the
  // hero only if their own list is passed in too.
  for (const auto& card : cards)
    if (card && card->id.value_or("") != kPlaceholderId) hero->addSkill(card->id.value_or(""));
}
