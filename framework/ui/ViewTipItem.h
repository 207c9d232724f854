// The toast stack: every "UI_SHOW_TIP" text shows as a toast in the middle of the screen; up to
// four stack upwards (the oldest is reused for a fifth), a text already showing pulses again
// instead of stacking twice, and each toast fades out after about two seconds.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ViewBase.h"
#include "platform/tween/Tween.h"

class ViewTipItem : public ViewBase {
 public:
  static constexpr float offset_y = -88;
  static constexpr int max_size = 4;
  static constexpr float start_y = -50;
  static constexpr float delta_y = -70;
  static constexpr const char* kCenterNodeName = "ViewTipItemNode";

  // Creates the stack container on layer 5 and registers the tip handler; later calls do nothing.
  static void init();
  static void onMsgUiShowTip(const std::any& payload);
  static void playItem(const std::string& message);
  // Newest first.
  static const std::vector<std::shared_ptr<ViewTipItem>>& items() { return itemList; }
  static platform::ui::GComponent* center() { return centerNode.get(); }
  static void resetForTests();

  std::string getSourceName() override { return "ui://base/ViewTipItem"; }
  void getExportNodeNames() override;
  void onCreate() override;

  bool equals(const std::string& text) const { return m_text == text; }
  void setText(const std::string& text) override;
  std::string text() const override { return m_text; }
  void play();
  void keepAnim();
  void onActionFinish();

  bool isDone = true;
  std::string m_text;
  platform::ui::GObject* animNode = nullptr;
  platform::ui::GObject* textLabel = nullptr;

 private:
  static void layout();
  platform::tween::Sequence normalTween;
  platform::tween::Sequence keepTween;
  static std::shared_ptr<platform::ui::GComponent> centerNode;
  static std::vector<std::shared_ptr<ViewTipItem>> itemList;
};
