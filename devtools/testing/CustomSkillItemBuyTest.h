// A test shop card of the package "main": its buy button switches its own page. Not registered,
// so the UI package never builds it.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/CustomComponent.h"

class Panel_test;

namespace platform::ui {
class GButton;
class GGroup;
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSkillItemBuyTest : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSkillItemBuyTest";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  void buildUi(int idx, std::weak_ptr<Panel_test> shop);

  bool iconVisible = true;
  bool isCheck = false;
  int itemIdx = 0;
  std::weak_ptr<Panel_test> panelShop;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteIconSuper = nullptr;
  platform::ui::GImage* spriteNew = nullptr;
  platform::ui::GImage* spriteCheck = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonBuy = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
};
