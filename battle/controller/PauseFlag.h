// The bits that pause the battle. Screens and effects each hold their own bit; the battle runs
// again only when no bit is left (GameManager::pause / resume). Value 1 is not used.
#pragma once

namespace PauseFlag {
inline constexpr int OpenBox = 2;
inline constexpr int speed_x2 = 4;
inline constexpr int free_lvup = 8;
inline constexpr int free_box = 16;
inline constexpr int sheng_ji = 32;
inline constexpr int zan_ting = 64;
inline constexpr int hero_dead = 128;
inline constexpr int debug = 256;
inline constexpr int wu_mang_xing = 512;
// The yes/no dialog's bit; PanelDialog holds it under the same value.
inline constexpr int open_dialog = 1024;
inline constexpr int auto_pickup = 2048;
inline constexpr int skill_fzq = 4096;
inline constexpr int guang_xing_dian_ji = 8192;
inline constexpr int alive = 16384;
}  // namespace PauseFlag
