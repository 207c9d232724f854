/*
 * Runs one guide at a time. It is idle without an id, waiting once an id is set, and shown once
 * bStartGuide is true. startGuide sets the id and creates the guide or leaves it waiting;
 * registering a node tries again. Bus events gather in finisedEventIds, which is checked for
 * pre-events first and, emptied on creation, for finish events. completeGuide clears the running
 * state before it announces the end and starts the next guide, so handlers of that event find the
 * manager idle.
 */
#include "progression/guide/mgrGuide.h"

#include <set>

#include "framework/audio/mgrSound.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/guide/PanelGuide.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
// Runs during static initialisation, so the hook is in place without a call from elsewhere.
const int kResetHook = platform::registerResetHook("mgrGuide", [] { mgrGuide::resetForTests(); });

using platform::log::info;

void playGuideSound(const std::string& soundId) {
  if (mgrGuide::playSound)
    mgrGuide::playSound(soundId);
  else
    mgrSound::playSoundById(soundId);
}
}  // namespace

void mgrGuide::start() {
  // The state is static and outlives the component, so a new start has to clear it by hand.
  curExecutingGuideId.clear();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  bindedGuideNode.clear();
  finisedEventIds.clear();
  finishedGuideIds.clear();
  // Guides whose entries cannot be read count as unfinished.
  FileRecord::readEntries(kSaveKey, finishedGuideIds, "mgrGuide.loadRecord error");
  // A new entry object starts the manager again: one registration only.
  QFEventDispatcher::RemoveEvent(&listener_);
  QFEventDispatcher::RegisterEvent(kMsgGuideEvent, &listener_, [](const std::any& payload) {
    if (const auto* id = std::any_cast<std::string>(&payload)) onGuideMsgEvent(*id);
  });
}

bool mgrGuide::isFinished(const std::string& guideId) {
  if (db::vex_db::b_defaultUnlock == 1) return true;
  return finishedGuideIds.count(guideId) > 0;
}

bool mgrGuide::isAllGuideFinished() {
  // No value means not looked up yet; an empty string means looked up and none marked, which
  // spares a second scan.
  if (!lastGuideId) {
    lastGuideId = std::string();
    for (const auto& [id, row] : db::get_guide_db_map()) {
      if (row->bLastGuide) {
        lastGuideId = id;
        break;
      }
    }
  }
  if (lastGuideId->empty()) return true;
  return isFinished(*lastGuideId);
}

bool mgrGuide::nodeAlive(const std::string& name) {
  // Uses find, since operator[] would add an entry for a name that was merely asked about.
  auto it = bindedGuideNode.find(name);
  return it != bindedGuideNode.end() && it->second;
}

std::shared_ptr<db_d::guide_db> mgrGuide::runningRow() {
  if (curExecutingGuideId.empty()) return nullptr;
  return db::get_guide_db(curExecutingGuideId);
}

void mgrGuide::registerGuideNode(const std::string& name, platform::ui::GObject* node) {
  // Read before the entry is overwritten. Replacing one live node by another therefore does not
  // retry the waiting guide.
  bool hadLive = nodeAlive(name);
  bindedGuideNode[name] = node ? node->handle() : platform::Ptr<platform::ui::GObject>();
  if (!hadLive) tryResumeGuide();
}

// Keeps the entry with an empty pointer, so startGuide logs the node as gone rather than as never
// registered.
void mgrGuide::unregisterGuideNode(const std::string& name) { bindedGuideNode[name] = {}; }

void mgrGuide::startGuide(const std::string& guideId, bool force) {
  if (db::vex_db::b_defaultUnlock == 1) return;
  info("调用引导:" + guideId);
  if (isFinished(guideId)) {
    info("引导已完成:" + guideId + ",请勿重复触发!");
    return;
  }
  // An id without a row (the accessor logs it) starts nothing and ends nothing.
  auto row = db::get_guide_db(guideId);
  if (!row) return;
  // This also drops the events received so far, so pre-events of a forced guide have to arrive
  // afterwards.
  if (force) endGuide();
  if (isGuiding()) {
    info("正在执行新手引导" + curExecutingGuideId);
    return;
  }
  // Set before the checks below: a guide that has to wait already counts as running, blocks others
  // and can be found by tryResumeGuide.
  curExecutingGuideId = guideId;
  if (!row->bindNodeName.empty()) {
    auto it = bindedGuideNode.find(row->bindNodeName);
    if (it == bindedGuideNode.end()) {
      info("当前引导" + guideId + "所需要的绑定节点尚未注册, 等待...");
      return;
    }
    if (!it->second) {
      info("当前引导" + guideId + "所需要的绑定节点已失效, 等待...");
      return;
    }
  }
  // The screen needs every drag node: wait for a missing one as for the bind node.
  for (const auto& name : row->dragNodeName) {
    if (!nodeAlive(name)) {
      info("当前引导" + guideId + "所需要的拖动绑定节点尚未注册, 等待...");
      return;
    }
  }
  for (const auto& e : row->preEventId) {
    if (!finisedEventIds.count(e)) {
      info("当前引导的前置事件尚未完成:" + e);
      return;
    }
  }
  createGuide();
}

// Repeats the node and event checks of startGuide for a guide that is waiting; keep the two in
// step.
void mgrGuide::tryResumeGuide() {
  if (!isGuiding() || bStartGuide) return;
  auto row = runningRow();
  if (!row || row->bindNodeName.empty()) return;
  if (!nodeAlive(row->bindNodeName)) {
    info("尝试恢复失败" + curExecutingGuideId + ":" + row->bindNodeName + "所需要的绑定节点尚未注册");
    return;
  }
  for (const auto& name : row->dragNodeName) {
    if (!nodeAlive(name)) {
      info("尝试恢复失败" + curExecutingGuideId + ":" + name + "所需要的拖动绑定节点尚未注册");
      return;
    }
  }
  for (const auto& e : row->preEventId) {
    if (!finisedEventIds.count(e)) {
      info("当前引导的前置事件尚未完成" + e);
      return;
    }
  }
  createGuide();
}

void mgrGuide::createGuide() {
  if (bStartGuide) return;
  auto row = runningRow();
  if (!row) return;
  // Set before any event goes out, so a handler that registers a node cannot create the same guide
  // twice.
  bStartGuide = true;
  // Finish events count only from here on, even when one shares its id with a pre-event.
  finisedEventIds.clear();
  const std::string id = curExecutingGuideId;
  info("创建新手引导:" + id);
  if (row->statisPoint != 0) ProgressionSeams::statisCommonEvent(std::to_string(row->statisPoint), "0", "0");
  if (!row->startGuideEvent.empty()) QFEventDispatcher::DispatchEventImm(row->startGuideEvent);

  PanelGuideContext ctx;
  if (!row->bindNodeName.empty() && bindedGuideNode.count(row->bindNodeName))
    ctx.target = bindedGuideNode[row->bindNodeName];
  // Both callers have checked that these nodes are alive; their order in the row is the hand's
  // path.
  for (const auto& name : row->dragNodeName) ctx.dragTargets.push_back(bindedGuideNode[name]);
  ctx.extraArena = static_cast<float>(row->nodeExtArena);
  ctx.content = row->tipContent;
  ctx.widget = {static_cast<float>(row->tipWidgetX), static_cast<float>(row->tipWidgetY)};
  ctx.type = static_cast<E_GUIDE_MASK_TYPE>(row->tipStyle);
  ctx.tipDelayTime = static_cast<float>(row->tipDelayTime);
  ctx.bScene = row->bScene;
  ctx.maskType = static_cast<E_GUIDE_MASK_TYPE>(row->maskType);
  // With neither node nor text no screen opens, but the guide still runs and waits for its finish
  // events.
  if (ctx.target || !ctx.content.empty()) {
    info("打开mask弹框:" + id);
    // The payload has to be exactly this shared_ptr type, or PanelGuide::onLoaded finds no
    // context.
    guideMaskDialog = Director::openPanel<PanelGuide>(std::any(std::make_shared<PanelGuideContext>(ctx)), nullptr);
  }

  const std::string soundId = row->soundId;
  if (row->tipDelayTime > 0) {
    // Only the sound is delayed, the screen is already open. The lambda keeps its own copy of the
    // id because it runs after this method has returned.
    Timer::callLater(static_cast<float>(row->tipDelayTime), [soundId] {
      if (!soundId.empty()) playGuideSound(soundId);
    });
  } else if (!soundId.empty()) {
    playGuideSound(soundId);
  }
  // Set last: an event that arrives during creation is recorded but cannot complete a half-made
  // guide.
  bWaittingFinishEvent = true;
}

void mgrGuide::onGuideMsgEvent(const std::string& eventId) {
  // Recorded even when no guide is shown, since it may be a pre-event of a later one; a repeated
  // id changes nothing.
  finisedEventIds.emplace(eventId, eventId);
  if (!bStartGuide || !bWaittingFinishEvent) return;
  auto row = runningRow();
  if (!row) return;
  // The order of arrival does not matter: with a and b required, b alone is logged as incomplete
  // and a then completes. An empty list completes on the next event, whatever its id.
  for (const auto& e : row->finishEventId) {
    if (!finisedEventIds.count(e)) {
      info("尝试完成引导:" + curExecutingGuideId + "事件" + e + "尚未完成!");
      return;
    }
  }
  completeGuide(*row);
}

void mgrGuide::completeGuide(const db_d::guide_db& row) {
  // The row outlives the reset of the running state (a reload could drop the table).
  const db_d::guide_db done = row;
  closeGuideScreen();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  curExecutingGuideId.clear();
  finisedEventIds.clear();
  // A guide without bSave leaves no record and can be started again.
  if (done.bSave) {
    finishedGuideIds[done.id] = done.id;
    saveRecord();
  }
  if (!done.completeGuideEvent.empty()) QFEventDispatcher::DispatchEventImm(done.completeGuideEvent);
  // Not forced, so a guide that a handler of the event above has just started keeps its place.
  if (!done.nextId.empty()) startGuide(done.nextId, false);
}

void mgrGuide::closeGuideScreen() {
  // The pointer is weak, as the screen may have been closed and freed elsewhere.
  if (auto panel = guideMaskDialog.lock()) {
    if (!panel->isDisposed()) panel->close(true);
  }
  guideMaskDialog.reset();
}

// Ends without finishing: nothing is recorded, no complete event is sent and the next guide is not
// started.
void mgrGuide::endGuide() {
  closeGuideScreen();
  curExecutingGuideId.clear();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  finisedEventIds.clear();
}

void mgrGuide::sendGuideMsg(const std::string& eventId) {
  QFEventDispatcher::DispatchEventImm(kMsgGuideEvent, eventId);
}

namespace {
// Calls fn on the guide and every guide after it in its chain, each once.
template <class Fn>
void walkChain(const std::string& guideId, Fn fn) {
  std::set<std::string> seen;
  std::string id = guideId;
  while (!id.empty() && seen.insert(id).second) {
    // Called before the row lookup, so an id without a row is still handled and then ends the
    // chain.
    fn(id);
    auto row = db::get_guide_db_map().get(id);
    id = row ? row->nextId : std::string();
  }
}
}  // namespace

// Changes only the record; a guide of the chain that is running right now goes on.
void mgrGuide::resetGuide(const std::string& guideId) {
  walkChain(guideId, [](const std::string& id) { finishedGuideIds.erase(id); });
  saveRecord();
}

void mgrGuide::forceFinishGuide(const std::string& guideId) {
  walkChain(guideId, [](const std::string& id) { finishedGuideIds[id] = id; });
  saveRecord();
}

// Writes the whole set each time, as one JSON object with each id as both key and value.
void mgrGuide::saveRecord() {
  platform::Json j = platform::Json::object();
  for (const auto& [k, v] : finishedGuideIds) j[k] = v;
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(j));
}

// Clears memory only: the saved record stays, and an open screen is forgotten, not closed.
void mgrGuide::resetForTests() {
  finishedGuideIds.clear();
  curExecutingGuideId.clear();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  finisedEventIds.clear();
  bindedGuideNode.clear();
  guideMaskDialog.reset();
  playSound = nullptr;
  lastGuideId.reset();
}
