// The tutorial engine's state: finished guide ids (save key "mgrGuide") and the running guide.
// Start-up asks whether every guide counts as finished (the guide package is loaded only while
// not), and the statistics ask whether a guide runs. All state is static.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/scene/Component.h"

class mgrGuide : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "mgrGuide";

  static inline std::map<std::string, std::string> finishedGuideIds;
  static inline std::string curExecutingGuideId;
  static inline bool bStartGuide = false;
  static inline bool bWaittingFinishEvent = false;
  static inline std::map<std::string, std::string> finisedEventIds;

  void start() override;

  // True for every guide while vex_db.b_defaultUnlock is 1.
  static bool isFinished(const std::string& guideId);
  static bool isGuiding() { return !curExecutingGuideId.empty(); }
  // True when guide_db marks no last guide, or that guide is finished. The last guide's id is
  // looked up once and kept.
  static bool isAllGuideFinished();

  static void resetForTests();

 private:
  static inline std::optional<std::string> lastGuideId;  // none until first looked up
};
