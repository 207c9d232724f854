// A screen that nothing opens: on "GAME_HIT" (which nothing sends) it takes a number bar from the
// pool "number" and leaves it there.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

class CustomScoreBar;

class PanelNumber : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelNumber";
  static constexpr const char* kHitMessage = "GAME_HIT";

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "PanelNumber"; }
  void getExportNodeNames() override {}
  void onLoaded() override;

  // A pooled bar, or a new one from the package when the pool is empty.
  static std::shared_ptr<CustomScoreBar> takeBar();
  std::shared_ptr<CustomScoreBar> lastBar;
};
