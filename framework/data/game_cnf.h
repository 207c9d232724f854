// Fixed combat and drop constants, and the names of the ad points the game requests.
#pragma once

#include <array>
#include <string_view>

namespace db {

// Combat and drop constants; nothing in the game changes them.
class game_cnf {
 public:
  static inline int fire_buff_count = 3;
  static inline float fire_buff_delta_time = 0.5f;
  static inline float fire_buff_damage_rate = 0.5f;
  static inline int ele_buff_count = 3;
  static inline float ele_buff_delta_time = 0.33f;
  static inline float ele_buff_rate = 1.0f;
  static inline int cold_buff_count = 4;
  static inline float cold_buff_delta_time = 0.5f;
  static inline float cold_buff_frozen_time = 3.0f;
  static inline float cold_buff_speed_rate = 0.4f;
  static inline int frozen_buff_count = 6;
  static inline float frozen_buff_delta_time = 0.33f;
  static inline float hp_heal_rate = 0.3f;
  static inline float inv_time_from_hurt = 0.1f;
  static inline float fenlie_scale_rate = 0.8f;
  static inline float zi_fenlie_damage_rate = 1.0f;
  static inline float zi_fenlie_scale_rate = 1.0f;
  static inline float zi_fenlie_speed_rate = 1.0f;
  static inline float zi_fenlie_time_rate = 0.08f;
  static inline int zi_fenlie_delta_deg = 30;
  static inline float box_3 = 1.02f;
  static inline float box_2 = 1.1f;
  static inline float superBoxTime = 600.0f;
  static inline float random_wp_rate1 = 1.2f;
  static inline float random_wp_rate2 = 1.5f;
  static inline float clear_all_mon_time = 1800.0f;
  static inline int shop_item_count = 7;
  static inline float exp_yellow_view = 50.0f;
  static inline float dianju_speed_rate = 0.1f;

  // Weights out of 1000 of the three chests a monster can drop.
  struct ChestWeights {
    int plain;
    int middle;
    int best;
  };
  // floor((box_n - 1 / luck) x 1000) for the middle and best chest, the rest of 1000 (clamped to
  // 0..1000) for the plain one. Single precision on purpose: luck 1 gives 881, 100 and 19.
  static ChestWeights chestWeights(float luck);
};

// The ad points the battle and lobby screens request; each value equals its name and is a key
// of adv_db.
struct ADV_DB_ADVNAME {
  static constexpr std::string_view revieve = "revieve";
  static constexpr std::string_view get_all_skill = "get_all_skill";
  static constexpr std::string_view free_lvup = "free_lvup";
  static constexpr std::string_view free_box = "free_box";
  static constexpr std::string_view try_role = "try_role";
  static constexpr std::string_view speed_x2 = "speed_x2";
  static constexpr std::string_view rnd_skill = "rnd_skill";
  static constexpr std::string_view rnd_shop_skill = "rnd_shop_skill";
  static constexpr std::string_view recycle_tower = "recycle_tower";
  static constexpr std::string_view auto_pickup = "auto_pickup";
  static constexpr std::string_view skill_fzq = "skill_fzq";
  static constexpr std::string_view free_lvup2 = "free_lvup2";
  static constexpr std::string_view more_coin = "more_coin";
  static constexpr std::string_view refresh_week = "refresh_week";
  static constexpr std::string_view map_item = "map_item";
  static constexpr std::string_view role_item = "role_item";
  static constexpr std::string_view up_item = "up_item";
  static constexpr std::string_view box_side = "box_side";
  static constexpr std::string_view skill_item = "skill_item";
  static constexpr std::string_view sign_item = "sign_item";
  static constexpr std::string_view award_item = "award_item";
  static constexpr std::string_view ach_item = "ach_item";
  static constexpr std::string_view game_box = "game_box";

  static constexpr std::array<std::string_view, 23> all = {
      revieve,   get_all_skill, free_lvup, free_box,   try_role,   speed_x2,   rnd_skill, rnd_shop_skill,
      recycle_tower, auto_pickup, skill_fzq, free_lvup2, more_coin, refresh_week, map_item, role_item,
      up_item,   box_side,      skill_item, sign_item, award_item, ach_item,   game_box};
};

}  // namespace db
