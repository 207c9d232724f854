// A day cell of the sign-in grid: the day number, the reward of the signin_db row the day takes,
// and two states: signed, and signable now.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSigninItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSigninItem";
  static constexpr const char* kDayTextId = "8";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the cell for grid index 0..6 and gives it its own click. The reward row is the first
  // week's (rows 1 to 7) while the stored count is below 7, or is 7 with today signed; else the
  // later weeks' (rows 8 to 14).
  void buildUi(int index, bool isSignedin, bool canSignin);
  // Controller 0: page 0 signed, page 1 not.
  void updateSignin(bool isSignedin);
  // Controller 1: page 1 while the cell can be signed now, else page 0.
  void updateCanSignin(bool canSignin);
  // Replaces the cell's click (the native ad lets the player sign by tapping the signable cell).
  void setClick(std::function<void()> action);
  // Logs the cell's index.
  void onClickItem();

  float itemIdx = 0;
  // The signin_db row the cell shows.
  std::string signinId;
  platform::ui::GTextField* textDay = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
};
