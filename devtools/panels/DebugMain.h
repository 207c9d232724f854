// The developer panel: a list of cheat and inspection rows and a scrolling info text. On opening
// the text shows the build times, the engine version and every remote-configuration value; the
// row "统计打点" replaces it with the statistics counters and keeps the panel open, every other
// row closes it after its action. Opened as a single instance (developer keys, the settings and
// pause screens' hidden taps, the floating button).
//
// Rows that act on the running battle (its hero, its spawners) warn once naming the row when
// there is none, as in the lobby.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "devtools/panels/DebugBase.h"

namespace platform::ui {
class GButton;
class GComponent;
class GList;
class GTextField;
}  // namespace platform::ui

class DebugMain : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugMain";
  static constexpr const char* kFieldError = "解析{0}出错";
  static constexpr const char* kDeleteDone = "删除成功";
  static constexpr const char* kSkillInputTitle = "输入技能id";
  // The row "测试" opens the map list of the dead mode's maps.
  static constexpr int kTestMapMode = 3;
  static constexpr float kInfiniteHp = 2147483648.0f;

  void Dispose() override;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void fillVex();
  void fillStatistics();

  // The rows in list order.
  const std::vector<std::string>& labels() const { return labels_; }
  // Runs a row as its click does (the action, then the close unless it kept the panel open).
  void clickRow(int index);

  bool autoClose = true;
  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GComponent* scrollInfo = nullptr;
  platform::ui::GTextField* textScroll = nullptr;
  platform::ui::GList* btnList = nullptr;
  platform::ui::GTextField* fpsText = nullptr;

 private:
  void buildTable();
  void add(std::string label, std::function<void()> action);

  std::vector<std::pair<std::string, std::function<void()>>> table_;
  std::vector<std::string> labels_;
};
