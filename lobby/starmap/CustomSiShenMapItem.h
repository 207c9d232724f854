// A level card of the star map: the map's name, description, picture, reward amount and one star
// per star earned; greyed while the level is not open yet. Its info node opens the star-reward
// sheet.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/CustomButton.h"

class ScaleButton;
namespace platform::ui {
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSiShenMapItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomSiShenMapItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  void setData(const std::string& mapId);
  void on_click_buttonInfo();

  std::string mapId;
  platform::ui::GLoader* spriteIcon = nullptr;
  std::shared_ptr<ScaleButton> buttonInfo;
  platform::ui::GTextField* textjiangli = nullptr;
  platform::ui::GTextField* textTime = nullptr;
  platform::ui::GTextField* textMapName = nullptr;
  platform::ui::GTextField* textNum = nullptr;
  platform::ui::GList* listStar = nullptr;
};
