// Remote-configuration values: built-in defaults that the channel answers and the remote
// configuration overwrite by field name for the rest of the process (nothing is saved).
// Every field is listed once in VEX_DB_FIELDS; fields() is the table of names, types and
// storage that the by-name overwrite and the developer dump walk, in declaration order.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/data/DbBase.h"
#include "platform/codec/Json.h"

// X(type, name, built-in value). Int switches use 1 for on and 0 for off.
#define VEX_DB_FIELDS(X)                                                                   \
  X(Ints, ad_interstitial_switchs, Ints())                                                 \
  X(Ints, ad_interstitial_ratios, Ints(82, 0))                                             \
  X(Ints, ad_banner_switchs, Ints())                                                       \
  X(Ints, ad_banner_ratios, Ints(82, 0))                                                   \
  X(Ints, ad_embedded_ratios, Ints())                                                      \
  X(Ints, ad_video_ratios, Ints(21, 0))                                                    \
  X(Ints, ad_video_cds, Ints(21, 0))                                                       \
  X(Ints, ad_video_counts, Ints(21, 0))                                                    \
  X(float, ad_inst_cd, 0.5f)                                                               \
  X(int, ad_banner_refresh_cd, 10)                                                         \
  X(int, ad_btn_mode, 0)                                                                   \
  X(int, b_inst_or_banner, 0)                                                              \
  X(int, native_insert_mode, 1)                                                            \
  X(int, b_banner_in_guide, 0)                                                             \
  X(int, b_inst_in_guide, 0)                                                               \
  X(Ints, some_function, Ints(10, 0))                                                      \
  X(int, b_open_statics_item, 0)                                                           \
  X(int, pop_review_ratio, 0)                                                              \
  X(std::string, url_notice, std::string())                                                \
  X(int, b_open_follow, 0)                                                                 \
  X(Ints, gold_rain_ratios, Ints(2, 0))                                                    \
  X(int, gold_rain_count, 10)                                                              \
  X(int, gold_rain_cd, 10)                                                                 \
  X(Ints, share_mode, Ints(9, 0))                                                          \
  X(int, share_close_delta_time, 0)                                                        \
  X(int, isItemGetShareFirst, 0)                                                           \
  X(Ints, game_res_version, (Ints{0, 1}))                                                  \
  X(Ints, activity_list, (Ints{8, 7, 1, 2, 3, 4, 6}))                                      \
  X(Ints, activity_list_version2, (Ints{8, 7, 1, 2, 3, 4, 6}))                             \
  X(int, new_year, 0)                                                                      \
  X(Ints, alert_weights_main, Ints(9, 100))                                                \
  X(Ints, alert_cds_main, Ints(9, 60))                                                     \
  X(Ints, alert_orders_main, (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9}))                            \
  X(Ints, alert_weights_item, (Ints{0}))                                                   \
  X(Ints, alert_cds_item, (Ints{60}))                                                      \
  X(Ints, alert_orders_item, (Ints{1}))                                                    \
  X(Ints, alert_weights_warp, (Ints{100}))                                                 \
  X(Ints, alert_cds_warp, (Ints{60}))                                                      \
  X(Ints, alert_orders_warp, (Ints{1}))                                                    \
  X(int, video_share_mode, 0)                                                              \
  X(int, video_share_delay_time, 0)                                                        \
  X(int, video_ad_close_button, 0)                                                         \
  X(int, video_ad_close_delay, 0)                                                          \
  X(int, check_mode, 0)                                                                    \
  X(Ints, video_tag_switchs, Ints(9, 100))                                                 \
  X(Ints, video_touch_range_modes, Ints(8, 0))                                             \
  X(Ints, video_close_alerp_switchs, Ints(6, 0))                                           \
  X(int, video_failed_retry_mode, 0)                                                       \
  X(Ints, jump_single_switchs, (Ints{0}))                                                  \
  X(Ints, jump_banner_switchs, (Ints{0}))                                                  \
  X(Ints, jump_left_switchs, (Ints{0}))                                                    \
  X(int, douyin_follow_switch, 0)                                                          \
  X(int, ad_flag_style, 0)                                                                 \
  X(int, b_defaultUnlock, 0)                                                               \
  X(std::string, s_kefu_text, std::string())                                               \
  X(int, ad_h5, 0)                                                                         \
  X(bool, isThirdExit, false)                                                              \
  X(bool, isAbout, false)                                                                  \
  X(bool, isShareEnabled, false)                                                           \
  X(bool, isPayEnabled, true)                                                              \
  X(bool, isQFMoreGame, false)                                                             \
  X(bool, isUseSdkRank, false)                                                             \
  X(bool, isWebView, false)                                                                \
  X(bool, isShowUrlAdIcon, false)                                                          \
  X(bool, isSupportRecordShare, false)                                                     \
  X(bool, isSupportInstallShortcut, false)                                                 \
  X(bool, isSupportFindMinigames, false)                                                   \
  X(bool, isSupportRecommendationBtn, false)                                               \
  X(bool, is4399Watermark, false)                                                          \
  X(bool, isJumpLeisureEnabled, false)                                                     \
  X(bool, isSupportFollowOfficialAccount, false)                                           \
  X(bool, isSupportFavoriteGuide, false)                                                   \
  X(bool, isShowAgeLevelInfo, false)                                                       \
  X(std::string, ageLevelInfo, std::string())                                              \
  X(bool, isSupportUserCloudStorage, false)                                                \
  X(int, no_grey_easy_mode, 0)                                                             \
  X(Ints, no_grey_easy_mode_switchs, Ints(2, 0))                                           \
  X(int, random_style, 0)                                                                  \
  X(int, random_style_cd, 0)                                                               \
  X(int, b_advanced_setting, 0)                                                            \
  X(int, b_open_add_desktop_dialog, 0)                                                     \
  X(int, free_energy_amount, 5)                                                            \
  X(int, b_confuse_click_ratio, 0)                                                         \
  X(int, b_confuse_click_cd, 10)                                                           \
  X(int, b_confuse_continue_duration, 3)                                                   \
  X(int, b_confuse_continue_count, 12)                                                     \
  X(int, b_confuse_frezen_duration, 10)                                                    \
  X(Strings, b_confuse_itemIds, (Strings{"2"}))                                            \
  X(Ints, b_confuse_amounts, (Ints{10}))                                                   \
  X(std::string, game_notice, std::string(db::vex_db::kDefaultGameNotice))                 \
  X(int, open_cdkey, 1)                                                                    \
  X(int, open_age_tip, 0)                                                                  \
  X(int, only_tafang_map, 0)                                                               \
  X(int, game_box_start_time, 10)                                                          \
  X(int, game_box_delta_time, 5)                                                           \
  X(int, game_box_count, 0)                                                                \
  X(Strings, hide_role, Strings())                                                         \
  X(Strings, hide_map, Strings())                                                          \
  X(int, free_adv_count, 5)                                                                \
  X(bool, b_adv_confirm, false)

namespace db {

// Ints and Strings are declared ahead of the list's expansion because its rows name them
// unqualified. The form of a row's value matters: Ints(82, 0) is a list of 82 zeros, while Ints{0,
// 1} holds the two entries 0 and 1. A braced value with several entries also needs parentheses
// around it, as the preprocessor splits macro arguments at commas inside braces; bare Ints{0, 1}
// would reach X as two arguments and the row would not build.
class vex_db {
 public:
  using Ints = std::vector<int>;
  using Strings = std::vector<std::string>;

  // Has to stand before the fields: the initializer of a static member sees just the members
  // declared above it, and the game_notice row reads this one. The row copies the text into a
  // std::string of its own, so overwriting game_notice leaves the constant intact and a reset can
  // copy it again.
  static constexpr std::string_view kDefaultGameNotice =
      "本周更新：新增「塔防模式」：迎接黎明，获得突破石！";

// Turns a row into a definition: X(int, gold_rain_cd, 10) becomes `static inline int gold_rain_cd
// = 10;`. Being inline, a field is one object shared by all sources that include this header, so
// an overwrite made in one is read in the others. A new row is enough to add a field, since the
// table and the reset expand the same list, but its type must be one of the six that FieldType,
// Accessor and fieldTypeOf know.
#define VEX_DB_DECLARE(type, name, value) static inline type name = value;
  // The value expression is evaluated here at start-up and again on each reset, so it should give
  // the same result both times and not depend on another field that may have been overwritten
  // since. The fields are plain variables without a lock: an overwrite must not run on one thread
  // while another thread reads the same field, least of all a list or string, whose storage may be
  // reallocated.
  VEX_DB_FIELDS(VEX_DB_DECLARE)
#undef VEX_DB_DECLARE

  enum class FieldType { Int, Float, String, Bool, IntList, StringList };
  // Points at the field's static storage; the alternative matches `type`.
  using Accessor = std::variant<int*, float*, std::string*, bool*, Ints*, Strings*>;

  // One row of the table behind the by-name access. It describes a field and does not hold its
  // value: copying a Field copies the pointer, and both copies still lead to the same static. A
  // const Field does not protect the value either, because the pointer inside it points to
  // non-const storage; that is how a caller of findField can overwrite a setting although it
  // receives a pointer to const.
  struct Field {
    // Views the literal that the macro makes from the field's identifier, so it stays valid for
    // the whole run and can be kept without copying. Renaming a field in the list also changes the
    // name that remote data must use.
    std::string_view name;
    // Derived from the same row type as the pointer below, so the two agree as long as rows are
    // built by the macro; a Field put together by hand has to keep them in step itself.
    FieldType type;
    // To write through it, take the alternative that fits, for instance std::get_if<int*>, which
    // gives null for a field of another type. The pointer stays good across overwrites and resets,
    // but pointers or iterators into a list's elements may not, because assigning to the list can
    // move them.
    Accessor value;

    // "int", "float", "string", "bool", "int[]" or "string[]".
    const char* typeName() const;
    // The current value as JSON (lists as arrays), for dumps.
    platform::Json toJson() const;
  };

  // Every field, in declaration order.
  static const std::vector<Field>& fields();
  // Null for a name that is not a field (exact, case-sensitive).
  static const Field* findField(std::string_view name);
  // The whole-number list of that name (the lists that ad rows name), or null.
  static Ints* intList(std::string_view name);

  // Entry `index` of a list, or `fallback` past either end: remote lists may be shorter than
  // the positions the tables name.
  template <class T>
  static T at(const std::vector<T>& list, int index, T fallback = T()) {
    // T is deduced from the list and from the fallback, and the two must agree exactly: 0.5f with
    // an Ints list or a bare literal with a Strings list does not build, so pass
    // std::string("...") for the latter. With no fallback given, it is T(), which is 0 for numbers
    // and an empty string for Strings. The result is a copy, so changing it does not touch the
    // list.
    return db_d::listAt(list, index, fallback);
  }

  // Puts every field back to its built-in value.
  static void resetToDefaults();
};

}  // namespace db
