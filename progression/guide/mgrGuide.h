// The tutorial engine: runs the guides of guide_db. A guide points at a registered UI node, opens
// the guide screen over it with a tip and a hand, and ends once its finish events have arrived on
// the bus ("MSG_GUIDE_EVENT" with the event id); a finished guide can start the next of its chain.
// Finished guide ids are saved under "mgrGuide". The component lives on the persistent entry
// object; all state is static. The rest of the game asks only isGuiding and isAllGuideFinished.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/ui/GObject.h"

class PanelGuide;
namespace db_d {
struct guide_db;
}

enum class E_GUIDE_MASK_TYPE { mask_click = 0, mask_noclick = 1, nomask_click = 2, nomask_noclick = 3 };

// What the guide screen is opened with (it reads target, dragTargets, content, widget, maskType).
struct PanelGuideContext {
  platform::Ptr<platform::ui::GObject> target;  // none: no hand, no framing
  // Empty: no drag; otherwise the nodes the hand moves through, in order.
  std::vector<platform::Ptr<platform::ui::GObject>> dragTargets;
  float extraArena = 0;
  std::string content;
  platform::Vector2 widget;  // tip position factors of the root size; 0 or less: the middle
  E_GUIDE_MASK_TYPE type = E_GUIDE_MASK_TYPE::mask_click;  // from tipStyle
  float tipDelayTime = 0;
  bool bScene = false;
  E_GUIDE_MASK_TYPE maskType = E_GUIDE_MASK_TYPE::mask_click;
};

class mgrGuide : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "mgrGuide";
  static constexpr const char* kMsgGuideEvent = "MSG_GUIDE_EVENT";
  // The event the guide screen sends on every tap.
  static constexpr const char* kClickGuideMask = "clickGuideMask";

  static inline std::map<std::string, std::string> finishedGuideIds;
  static inline std::string curExecutingGuideId;
  static inline bool bStartGuide = false;
  static inline bool bWaittingFinishEvent = false;
  static inline std::map<std::string, std::string> finisedEventIds;
  static inline std::map<std::string, platform::Ptr<platform::ui::GObject>> bindedGuideNode;
  static inline std::weak_ptr<PanelGuide> guideMaskDialog;

  // Plays a guide's sound_db id; empty means the sound manager (tests put a recorder here).
  static inline std::function<void(const std::string& soundId)> playSound;

  // Clears the running guide, loads the finished set and registers the "MSG_GUIDE_EVENT" handler.
  void start() override;

  // True for every guide while vex_db.b_defaultUnlock is 1.
  static bool isFinished(const std::string& guideId);
  static bool isGuiding() { return !curExecutingGuideId.empty(); }
  // True when guide_db marks no last guide, or that guide is finished. The last guide's id is
  // looked up once and kept.
  static bool isAllGuideFinished();

  // Stores the node; when the name had no live node, the running guide may resume.
  static void registerGuideNode(const std::string& name, platform::ui::GObject* node);
  static void unregisterGuideNode(const std::string& name);
  // Starts a guide; it may wait for its nodes or pre-events (and then stays the running guide).
  static void startGuide(const std::string& guideId, bool force = false);
  // Creates the running guide once its bind node, drag nodes and pre-events are all there.
  static void tryResumeGuide();
  static void createGuide();
  static void onGuideMsgEvent(const std::string& eventId);
  // Closes the guide screen and forgets the running guide and the received events.
  static void endGuide();
  static void sendGuideMsg(const std::string& eventId);
  // The guide and the rest of its nextId chain leave (reset) or join (forceFinish) the finished
  // set, then the set is saved. A chain that leads back to a guide already seen stops there.
  static void resetGuide(const std::string& guideId);
  static void forceFinishGuide(const std::string& guideId);
  static void saveRecord();

  static void resetForTests();

 private:
  static std::shared_ptr<db_d::guide_db> runningRow();
  static void closeGuideScreen();
  static void completeGuide(const db_d::guide_db& row);
  static bool nodeAlive(const std::string& name);
  static inline std::optional<std::string> lastGuideId;  // none until first looked up
  static inline CommonLisener listener_;
};
