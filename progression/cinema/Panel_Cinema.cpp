/*
 * Plays a cutscene as a chain of states on the shared mgrCinema machine: build the view, get the
 * story data, preload what the clips will show, then alternate between playing a step and waiting
 * for a tap until a step number has no entry in the story. switchState moves along the chain, and
 * startClip carries out one clip and answers how long the step must last for it. Shown objects are
 * found again by resource id through static maps of non-owning handles, which onLoaded empties
 * first. The states must be registered before the first one is set.
 */
#include "progression/cinema/Panel_Cinema.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"
#include "progression/cinema/CustomTalkBox.h"
#include "progression/cinema/mgrCinema.h"

using namespace platform::ui;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
namespace tw = platform::tween;

namespace {
// Initialising this constant is what registers the hook, before any player exists; its value is
// not read.
const int kResetHook = platform::registerResetHook("Panel_Cinema", [] { Panel_Cinema::resetForTests(); });

constexpr const char* kAll = "all";
constexpr const char* kFguiPathFormat = "Assets/Game/fgui/{0}/{1}";

void trace(const char* state, const char* callback) {
  platform::log::info(std::string("Panel_Cinema ") + state + " " + callback);
}

// The package part of a UI URL (ui://pkg/item); empty for anything else.
std::string packageOf(const std::string& url) {
  std::string pkg, item;
  return UIPackage::splitURL(url, pkg, item) ? pkg : std::string();
}

// A UI object's colour, for the objects that have one (images, graphs, loaders).
std::optional<platform::Color> colorOf(GObject* o) {
  if (auto* i = dynamic_cast<GImage*>(o)) return i->color();
  if (auto* g = dynamic_cast<GGraph*>(o)) return g->color();
  if (auto* l = dynamic_cast<GLoader*>(o)) return l->color;
  return std::nullopt;
}
// The counterpart of colorOf and must cover the same kinds; an object of another kind is left
// unchanged.
void setColorOf(GObject* o, const platform::Color& c) {
  if (auto* i = dynamic_cast<GImage*>(o)) i->setColor(c);
  if (auto* g = dynamic_cast<GGraph*>(o)) g->setColor(c);
  if (auto* l = dynamic_cast<GLoader*>(o)) l->color = c;
}

// A tween of a UI object's value through its handle; it ends silently once the object is gone.
template <class T, class Get, class Set>
tw::Tween tweenUi(const platform::Ptr<GObject>& obj, Get get, Set set, const T& end, float duration) {
  // Both callbacks hold the handle, not the object, so a running tween does not keep a disposed
  // object alive. The getter still has to answer something once the object is gone, hence the
  // default value, which the setter then drops.
  return tw::to<T>([obj, get] {
                     auto o = obj.lock();
                     return o ? get(*o) : T{};
                   },
                   [obj, set](const T& v) {
                     if (auto o = obj.lock()) set(*o, v);
                   },
                   end, duration)
      .setTarget(platform::Ptr<platform::Object>(obj));
}
}  // namespace

Panel_Cinema::Panel_Cinema() = default;

// Clears the static state only, which would otherwise carry over from one test to the next;
// playActorAction goes too, so a test that needs actor animations must set it again.
void Panel_Cinema::resetForTests() {
  actorList.clear();
  compList.clear();
  loadCompList.clear();
  maxLoadResCount = 0;
  loadResSucCount = 0;
  playActorAction = nullptr;
}

void Panel_Cinema::getExportNodeNames() {
  spriteBg = ExportViewTool::bind<GLoader>(*this, "spriteBg");
  // Two calls for one button: this one wires the tap, the next one fetches the pointer for the
  // field. buttonSkin and buttonNext are later used without a null check, so the view has to
  // contain both.
  ExportViewTool::bindScaleButton(*this, "buttonBg", [this] { on_click_buttonBg(); });
  buttonBg = ExportViewTool::bind<GButton>(*this, "buttonBg");
  buttonSkin = ExportViewTool::bindButton(*this, "buttonSkin", [this] { on_click_buttonSkin(); });
  buttonNext = ExportViewTool::bindButton(*this, "buttonNext", [this] { on_click_buttonNext(); });
}

// ---- states ----------------------------------------------------------------------------------

void Panel_Cinema::onLoaded() {
  // The maps and counters are static, so they may still hold what an earlier player left. Clearing
  // them drops handles and destroys no object.
  actorList.clear();
  compList.clear();
  loadCompList.clear();
  maxLoadResCount = 0;
  loadResSucCount = 0;
  // The pointer form of any_cast gives null for another type instead of throwing. Without a
  // StoryInfo the player goes on with an empty story name, begin step 0 and no automatic skipping.
  const auto* info = std::any_cast<StoryInfo>(&context);
  // A copy, because runStep resets autoSkipToStep in it; the opener's value stays as it was. The
  // storyData inside is still shared.
  contextData = info ? std::make_shared<StoryInfo>(*info) : nullptr;
  buttonNext->setVisible(false);
  buttonSkin->setVisible(false);

  auto* mgr = mgrCinema::Inst.get();
  if (!mgr || !mgr->fsm()) {
    platform::log::error("Panel_Cinema: mgrCinema is not running; closing");
    close(true);
    return;
  }
  // Registration comes before the first state is set, so that the machine knows the callbacks when
  // it enters ST_LOAD_VIEW.
  registerStates(*mgr);
  mgrCinema::changeUpdateState(true);
  mgr->setNextStoryState(ST_LOAD_VIEW);
}

void Panel_Cinema::registerStates(mgrCinema& mgr) {
  using P = Panel_Cinema;
  struct Row {
    int state;
    const char* name;
    void (P::*enter)();
    void (P::*execute)(float);
    void (P::*leave)();
    bool traceExecute;  // the loading, finishing and waiting states trace every update too
  };
  // Static because the callbacks below keep references to these rows long after this method has
  // returned; a local array would leave them dangling. A null entry means the state does nothing
  // at that point.
  static const Row rows[] = {
      {ST_LOAD_VIEW, "ST_LOAD_VIEW", &P::enterLoadView, &P::executeLoadView, nullptr, false},
      {ST_LOAD_DATA, "ST_LOAD_DATA", &P::enterLoadData, nullptr, nullptr, true},
      {ST_LOAD_POOL_OBJ, "ST_LOAD_POOL_OBJ", &P::enterLoadPoolObj, &P::executeLoadPoolObj, nullptr, false},
      {ST_LOAD_AVATAR, "ST_LOAD_AVATAR", nullptr, nullptr, nullptr, true},
      {ST_STEP, "ST_STEP", &P::beginStep, &P::runStep, nullptr, false},
      {ST_WAIT_CLICK, "ST_WAIT_CLICK", &P::enterWaitClick, nullptr, &P::leaveWaitClick, false},
      {ST_FINISH, "ST_FINISH", nullptr, &P::executeFinish, nullptr, true},
      {ST_WAIT_DIALOG_CLOSE, "ST_WAIT_DIALOG_CLOSE", nullptr, &P::executeWaitDialogClose, nullptr, true},
  };
  // The machine outlives the screen: every callback finds the screen through a handle.
  auto weak = handle<Panel_Cinema>();
  for (const Row& r : rows) {
    mgr.registerState(
        r.state,
        [weak, &r] {
          trace(r.name, "enter");
          if (auto self = weak.lock(); self && r.enter) (self.get()->*r.enter)();
        },
        [weak, &r](float dt) {
          if (r.traceExecute) trace(r.name, "execute");
          if (auto self = weak.lock(); self && r.execute) (self.get()->*r.execute)(dt);
        },
        [weak, &r] {
          trace(r.name, "leave");
          if (auto self = weak.lock(); self && r.leave) (self.get()->*r.leave)();
        });
  }
}

// The nested update may run the new state, and further ones after it, before this returns. Step,
// time and flags can therefore differ afterwards, so a call to this belongs at the end of a
// method.
void Panel_Cinema::switchState(int state) {
  auto* mgr = mgrCinema::Inst.get();
  if (!mgr) return;
  mgr->setNextStoryState(state);
  // Past the cap the frame's own update makes the switch.
  if (switchDepth_ >= kMaxImmediateSwitches) return;
  auto keep = self();  // a state may close the screen
  ++switchDepth_;
  mgr->advance(0);
  // Written after the nested update, so it relies on the reference in keep: the player may have
  // been closed in between.
  --switchDepth_;
}

GComponent* Panel_Cinema::stage() const { return resNode ? resNode.get() : nullptr; }

// Builds the talk box first and the actor layer after it. A missing talk box is logged but does
// not stop the story: talk clips then add no time and the other clips play as usual.
void Panel_Cinema::enterLoadView() {
  auto box = std::dynamic_pointer_cast<CustomTalkBox>(UIPackage::createObject("main", "CustomTalkBox"));
  if (box && stage()) {
    box->init();
    stage()->addChild(box);
    // A plain pointer; the box is kept alive by the stage it was just added to.
    talkBox = box.get();
  } else {
    platform::log::error("Panel_Cinema: no talk box (ui://main/CustomTalkBox is not registered or missing)");
  }
  auto graph = std::make_shared<GGraph>();
  graph->setName("cinemaGraph");
  // Actors are world objects, so they need a world parent; the graph carries this one into the UI
  // tree.
  actorRoot_ = GameObject::create("cinemaGraph");
  graph->setNativeObject(actorRoot_.lock());
  if (stage()) stage()->addChild(graph);
  cinemaGraph = graph.get();
}

void Panel_Cinema::executeLoadView(float) { switchState(ST_LOAD_DATA); }

void Panel_Cinema::executeFinish(float) { close(false); }

// Story data handed in by the opener wins over the name. Otherwise mgrCinema reads the table and
// calls back before loadCinemaData returns, which is why the callback can capture this directly.
void Panel_Cinema::enterLoadData() {
  if (contextData && contextData->storyData) {
    cinemaData = contextData->storyData;
    switchState(ST_LOAD_POOL_OBJ);
    return;
  }
  const std::string name = contextData ? contextData->storyName : std::string();
  auto* mgr = mgrCinema::Inst.get();
  bool loaded = mgr && mgr->loadCinemaData(name, [this](const std::shared_ptr<TCinemaData>& data) {
    cinemaData = data;
    switchState(ST_LOAD_POOL_OBJ);
  });
  // Nothing to play: close rather than wait for data that never comes.
  if (!loaded) {
    // Reached when there is no manager, no such table or a bad row. ST_FINISH closes the screen
    // from its execute callback.
    platform::log::error("Panel_Cinema: no story data for '" + name + "'; closing");
    switchState(ST_FINISH);
  }
}

// Entered when a step's time is up. The skip flag is used up here, so one "skipWaitClick" passes
// over one wait; the step then changes exactly as it does for a tap in on_click_buttonNext.
void Panel_Cinema::enterWaitClick() {
  if (bSkipWaitClick) {
    bSkipWaitClick = false;
    step = nextStep;
    switchState(ST_STEP);
    return;
  }
  buttonNext->setVisible(true);
}

void Panel_Cinema::leaveWaitClick() {
  buttonNext->setVisible(false);
  if (talkBox) talkBox->endTalk();
}

void Panel_Cinema::executeWaitDialogClose(float) {
  // The wait ends once no open screen has that name; the step goes on where it stopped.
  if (Director::findPanelByName(waitingDialogViewName)) return;
  waitingDialogViewName.clear();
  // Tells beginStep to keep time and flags when ST_STEP is entered again. Without it the step
  // would restart, start the same dialog clip once more and never get past it.
  resumingStep_ = true;
  switchState(ST_STEP);
}

// ---- preload ---------------------------------------------------------------------------------

void Panel_Cinema::enterLoadPoolObj() {
  // The counters are static, so they start from zero for each story.
  maxLoadResCount = 0;
  loadResSucCount = 0;
  // Every step, also those reached only by a jump.
  if (cinemaData)
    for (const auto& [number, clips] : cinemaData->steps)
      for (const auto& clip : clips)
        if (clip.cmd == "loadRes")
          if (auto* res = dynamic_cast<const T_CINEMA_CMD_LOAD_RES*>(clip.clipData.get())) {
            // Counts clips, not distinct resources: the same picture loaded in steps 1 and 4 adds
            // two here, and both calls of preload must be answered.
            ++maxLoadResCount;
            preload(*res);
          }
}

// Each path through here leads to one countLoaded, at once or when the loader answers. A path that
// skipped it would leave the player in ST_LOAD_POOL_OBJ for good.
void Panel_Cinema::preload(const T_CINEMA_CMD_LOAD_RES& res) {
  platform::log::info(res.resId + "**" + res.resUrl);
  auto absent = [](const std::string& s) { return s.empty() || s == "null"; };
  if (absent(res.resUrl) || absent(res.resId)) return countLoaded();
  // The answer may come after the screen has closed; through the handle it is then ignored.
  auto weak = handle<Panel_Cinema>();
  auto answered = [weak] {
    if (auto self = weak.lock()) self->countLoaded();
  };
  if (res.resType == CinemaLoadResT::COMP) {
    // An item that can be found means its package is already loaded.
    if (UIPackage::getItemByURL(res.resUrl)) return countLoaded();
    std::string pkg = packageOf(res.resUrl);
    // The result is ignored on purpose of the count: a failed package also counts as answered, and
    // startLoadRes later shows nothing for it.
    ResLoader::loadFuiPackageAsync(fmt::format(kFguiPathFormat, pkg, pkg), [answered](bool) { answered(); });
  } else if (res.resType == CinemaLoadResT::ACTOR) {
    if (ResLoader::isCached<platform::PrefabAsset>(res.resUrl)) return countLoaded();
    ResLoader::loadRes<platform::PrefabAsset>(res.resUrl, [answered](std::shared_ptr<platform::PrefabAsset>) {
      answered();
    });
  } else {
    // A kind the player cannot show loads nothing.
    countLoaded();
  }
}

void Panel_Cinema::countLoaded() { ++loadResSucCount; }

void Panel_Cinema::executeLoadPoolObj(float) {
  // Checked on each update, so a story without "loadRes" clips passes at once with 0 equal to 0.
  if (loadResSucCount == maxLoadResCount) startBeginStep();
}

// A begin step that the story lacks ends the player at once instead of looking for the next
// existing one.
void Panel_Cinema::startBeginStep() {
  int begin = contextData ? contextData->beginStep : 0;
  if (clipsOf(begin)) {
    step = begin;
    switchState(ST_STEP);
  } else {
    switchState(ST_FINISH);
  }
}

// ---- steps -----------------------------------------------------------------------------------

const std::vector<TCinemaClip>* Panel_Cinema::clipsOf(int stepNumber) const {
  if (!cinemaData) return nullptr;
  auto it = cinemaData->steps.find(stepNumber);
  return it == cinemaData->steps.end() ? nullptr : &it->second;
}

void Panel_Cinema::beginStep() {
  if (resumingStep_) {
    resumingStep_ = false;
    return;
  }
  time = 0;
  stepDuration = 0;
  // The default successor; a "nextStep" clip overwrites it while the step runs. With steps 1, 2
  // and 4 and no such clip, the story closes after step 2, because step 3 is not there.
  nextStep = step + 1;
  const auto* clips = clipsOf(step);
  clipStartedFlags.assign(clips ? clips->size() : 0, false);
  if (!clips) return;
  ++stepsPlayed_;
  // The last start time is the least the step can last, so that no clip is left unstarted. runStep
  // extends it as clips report their own time.
  for (const auto& clip : *clips) stepDuration = std::max(stepDuration, clip.beginTime);
}

// One update of the current step. Take clips at 0 lasting 2 and at 1 lasting 0.5: the duration
// begins as 1, becomes 2 when the first starts, and stays 2 because the second ends at 1.5. The
// wait for a tap begins once time reaches 2.
void Panel_Cinema::runStep(float dt) {
  const auto* clips = clipsOf(step);
  if (!clips) {
    switchState(ST_FINISH);
    return;
  }
  // With a begin step of 1 and autoSkipToStep 3, steps 1 and 2 are run through, one per update,
  // and step 3 plays normally.
  if (contextData && contextData->autoSkipToStep != -1 && step < contextData->autoSkipToStep) {
    runThroughStep();
    return;
  }
  // Switched off once the target is reached, so that a later jump back to a lower step plays
  // normally.
  if (contextData) contextData->autoSkipToStep = -1;
  for (size_t i = 0; i < clips->size(); ++i) {
    const TCinemaClip& clip = (*clips)[i];
    if (clip.beginTime > time || clipStartedFlags[i]) continue;
    // Marked before the start, so that a clip which ends the update, such as a dialog wait, is not
    // started again when the step resumes.
    clipStartedFlags[i] = true;
    float t = startClip(clip);
    if (t < 0) return;
    stepDuration = std::max(stepDuration, clip.beginTime + t);
  }
  if (time >= stepDuration)
    switchState(ST_WAIT_CLICK);
  else
    time += dt;
}

// Starts the remaining clips in list order without regard to their start times, then moves on
// without a tap. The flags matter here too: after a dialog wait the same step is run through again
// from the first clip not yet started.
void Panel_Cinema::runThroughStep() {
  const auto* clips = clipsOf(step);
  for (size_t i = 0; clips && i < clips->size(); ++i) {
    if (!clipStartedFlags[i]) {
      clipStartedFlags[i] = true;
      if (startClip((*clips)[i]) < 0) return;
    }
    // Only a talk has a skip, and it does nothing.
  }
  step = nextStep;
  // Staying in the state would keep the old step's time and flags: begin the next one here.
  beginStep();
}

// ---- commands --------------------------------------------------------------------------------

float Panel_Cinema::startClip(const TCinemaClip& clip) {
  const T_CINEMA_CMD* data = clip.clipData.get();
  const std::string& cmd = clip.cmd;
  if (cmd == "talk") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_TALK*>(data)) return startTalk(*c);
  } else if (cmd == "endTalk") {
    if (talkBox) talkBox->endTalk();
  } else if (cmd == "loadRes") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_LOAD_RES*>(data)) return startLoadRes(*c);
  } else if (cmd == "unloadRes") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_UNLOAD_RES*>(data)) return startUnloadRes(*c);
  } else if (cmd == "moveRes" || cmd == "scaleRes" || cmd == "rotateRes" || cmd == "colorRes" || cmd == "alphaRes") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_RES_TWEEN*>(data)) return startTween(*c);
  } else if (cmd == "orderComp") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_ORDER_COMP*>(data)) return startOrderComp(*c);
  } else if (cmd == "nextStep") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_SET_NEXT_STEP*>(data)) nextStep = c->step;
  } else if (cmd == "changeBg") {
    // The text "null" becomes an empty URL, the value for no background.
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_CHANGE_BG*>(data); c && spriteBg)
      spriteBg->setURL(c->bgUrl == "null" ? std::string() : c->bgUrl);
  } else if (cmd == "skipWaitClick") {
    bSkipWaitClick = true;
  } else if (cmd == "skipAll") {
    buttonSkin->setVisible(true);
  } else if (cmd == "waitDialogClose") {
    if (auto* c = dynamic_cast<const T_CINEMA_CMD_WAIT_DIALOG_CLOSE*>(data)) return startWaitDialogClose(*c);
  }
  // "sendMsg" sends nothing; unknown commands count as started and add no time.
  return 0;
}

float Panel_Cinema::startTalk(const T_CINEMA_CMD_TALK& c) {
  if (!talkBox) return 0;
  talkBox->show();
  // The talk box decides how long its text takes, and the step waits for that long.
  return static_cast<float>(talkBox->fillData(c));
}

// Shows a resource under its id, or updates the one already shown. It does not load: a package or
// prefab that preload could not get leads to nothing shown and time 0, and the story goes on.
float Panel_Cinema::startLoadRes(const T_CINEMA_CMD_LOAD_RES& c) {
  if (c.resType == CinemaLoadResT::COMP) {
    if (!stage()) return 0;
    auto it = compList.find(c.resId);
    GObjectPtr obj = it == compList.end() ? nullptr : it->second.lock();
    // Also true when the id is known but its object is gone; the new handle then replaces the dead
    // one.
    if (!obj) {
      std::string pkg, item;
      if (!UIPackage::splitURL(c.resUrl, pkg, item)) return 0;
      obj = UIPackage::createObject(pkg, item);
      if (!obj) return 0;
      obj->setName(c.resId);
      compList.insert_or_assign(c.resId, obj->handle());
    }
    obj->setXY(c.startPos.x, c.startPos.y);
    obj->setZ(c.startPos.z);
    obj->setScale(static_cast<float>(c.scale), static_cast<float>(c.scale));
    stage()->addChild(obj);
    return 0;
  }
  if (c.resType != CinemaLoadResT::ACTOR) return 0;
  auto it = actorList.find(c.resId);
  // Position and scale are set only when the actor is created. A repeated "loadRes" for a living
  // actor changes just its facing and its animation, whereas a UI object is placed anew each time.
  if (it == actorList.end() || !it->second) {
    auto prefab = ResLoader::getCache<platform::PrefabAsset>(c.resUrl);
    GameObject* root = actorRoot_.get();
    if (!prefab || !root) return 0;
    auto actor = platform::instantiate(*prefab, root);
    if (!actor) return 0;
    actor->setName(c.resId);
    // Story positions count y downwards as the UI does, the world counts it upwards: (100, 200)
    // becomes (100, -200).
    actor->transform()->setLocalPosition({c.startPos.x, -c.startPos.y, 0});
    float s = static_cast<float>(c.scale);
    actor->transform()->setLocalScale({s, s, 1});
    it = actorList.insert_or_assign(c.resId, actor).first;
  }
  GameObject* actor = it->second.get();
  if (!actor) return 0;
  if (c.bFaceRight) {
    Vector3 s = actor->transform()->localScale();
    // Right is the negative x scale. Taking the absolute value first keeps a repeated command from
    // turning the actor back: 2 becomes -2, and -2 stays -2.
    actor->transform()->setLocalScale({-std::fabs(s.x), s.y, s.z});
  }
  if (!c.action.empty() && playActorAction) playActorAction(*actor, c.action, c.isLoop);
  return 0;
}

// Destroys one resource or, for the id "all", each one of the given kind; the other kind is
// untouched. The map entry goes even if the object was already gone, so the id is free for a later
// load.
float Panel_Cinema::startUnloadRes(const T_CINEMA_CMD_UNLOAD_RES& c) {
  if (c.resType == CinemaLoadResT::COMP) {
    auto drop = [](const platform::Ptr<GObject>& p) {
      if (auto* o = p.get()) o->dispose();
    };
    if (c.resId == kAll) {
      for (auto& [id, p] : compList) drop(p);
      compList.clear();
    } else if (auto it = compList.find(c.resId); it != compList.end()) {
      drop(it->second);
      compList.erase(it);
    }
  } else if (c.resType == CinemaLoadResT::ACTOR) {
    auto drop = [](const platform::Ptr<GameObject>& p) {
      if (auto* go = p.get()) GameObject::destroy(go);
    };
    if (c.resId == kAll) {
      for (auto& [id, p] : actorList) drop(p);
      actorList.clear();
    } else if (auto it = actorList.find(c.resId); it != actorList.end()) {
      drop(it->second);
      actorList.erase(it);
    }
  }
  return 0;
}

// Starts the tween and answers its duration, so the step lasts until the tween is over. A resource
// that is not shown answers 0 and does not hold up the step.
float Panel_Cinema::startTween(const T_CINEMA_CMD_RES_TWEEN& c) {
  const float d = c.duration;
  if (c.resType == CinemaLoadResT::ACTOR) {
    auto it = actorList.find(c.resId);
    GameObject* actor = it == actorList.end() ? nullptr : it->second.get();
    if (!actor) return 0;
    platform::Transform* t = actor->transform();
    if (auto* m = dynamic_cast<const T_CINEMA_CMD_MOVE_RES*>(&c)) {
      tw::localMove(t, {m->targetPos.x, -m->targetPos.y, 0}, d);
    } else if (auto* s = dynamic_cast<const T_CINEMA_CMD_SCALE_RES*>(&c)) {
      tw::scale(t, s->targetScale, d);
    } else if (auto* r = dynamic_cast<const T_CINEMA_CMD_ROTATE_RES*>(&c)) {
      tw::localRotate(t, {0, 0, r->targetRotation}, d);
    } else if (auto* a = dynamic_cast<const T_CINEMA_CMD_ALPHA_RES*>(&c)) {
      auto* renderer = actor->getComponentInChildren<platform::render::SpriteRenderer>();
      if (!renderer) return 0;
      tw::fade(renderer, a->alpha, d);
    }
    // colorRes leaves an actor as it is.
    return d;
  }
  if (c.resType != CinemaLoadResT::COMP) return d;
  auto it = compList.find(c.resId);
  if (it == compList.end() || !it->second) return 0;
  const platform::Ptr<GObject>& obj = it->second;
  if (auto* m = dynamic_cast<const T_CINEMA_CMD_MOVE_RES*>(&c)) {
    tweenUi<Vector2>(
        obj, [](GObject& o) { return o.xy(); }, [](GObject& o, const Vector2& v) { o.setXY(v.x, v.y); },
        m->targetPos, d);
  } else if (auto* s = dynamic_cast<const T_CINEMA_CMD_SCALE_RES*>(&c)) {
    tweenUi<Vector2>(
        obj, [](GObject& o) { return Vector2{o.scaleX(), o.scaleY()}; },
        [](GObject& o, const Vector2& v) { o.setScale(v.x, v.y); }, Vector2{s->targetScale, s->targetScale}, d);
  } else if (auto* r = dynamic_cast<const T_CINEMA_CMD_ROTATE_RES*>(&c)) {
    // UI rotation turns clockwise on screen: the counter-clockwise angle negated.
    tweenUi<float>(
        obj, [](GObject& o) { return o.rotation(); }, [](GObject& o, const float& v) { o.setRotation(v); },
        -r->targetRotation, d);
  } else if (auto* col = dynamic_cast<const T_CINEMA_CMD_COLOR_RES*>(&c)) {
    // Objects without a colour are not tweened, yet the clip still takes its duration.
    if (colorOf(obj.get()))
      tweenUi<platform::Color>(
          obj, [](GObject& o) { return colorOf(&o).value_or(platform::Color::white()); },
          [](GObject& o, const platform::Color& v) { setColorOf(&o, v); }, col->targetColor, d);
  } else if (auto* a = dynamic_cast<const T_CINEMA_CMD_ALPHA_RES*>(&c)) {
    tweenUi<float>(
        obj, [](GObject& o) { return o.alpha(); }, [](GObject& o, const float& v) { o.setAlpha(v); }, a->alpha, d);
  }
  return d;
}

float Panel_Cinema::startOrderComp(const T_CINEMA_CMD_ORDER_COMP& c) {
  // The component goes to that drawing place among its siblings.
  auto it = compList.find(c.compId);
  GObject* obj = it == compList.end() ? nullptr : it->second.get();
  if (!obj || !obj->parent()) return 0;
  int last = obj->parent()->numChildren() - 1;
  // The object has a parent, so last is at least 0 and the clamp range is valid. Among four
  // siblings an order of 9 becomes 3, and -1 becomes 0.
  obj->parent()->setChildIndex(obj, std::clamp(c.order, 0, last));
  return 0;
}

// Only names the next state and leaves the switch to the following update; switchState would run
// the new state in the middle of the clip loop. The negative answer makes that loop stop, and the
// clips after this one start when the step resumes.
float Panel_Cinema::startWaitDialogClose(const T_CINEMA_CMD_WAIT_DIALOG_CLOSE& c) {
  waitingDialogViewName = c.viewName;
  if (auto* mgr = mgrCinema::Inst.get()) mgr->setNextStoryState(ST_WAIT_DIALOG_CLOSE);
  return -1;
}

// ---- buttons and closing ---------------------------------------------------------------------

void Panel_Cinema::on_click_buttonBg() { platform::log::info("---> on_click_buttonBg"); }

// Taps in other states are ignored, so a step that is still playing cannot be cut short by this
// button.
void Panel_Cinema::on_click_buttonNext() {
  platform::log::info("---> on_click_buttonNext");
  auto* mgr = mgrCinema::Inst.get();
  if (!mgr) return;
  int state = mgr->getStoryState();
  if (state == ST_FINISH) {
    close(false);
  } else if (state == ST_WAIT_CLICK) {
    step = nextStep;
    switchState(ST_STEP);
  }
}

// Works from any state; the screen is closed by the execute callback of ST_FINISH.
void Panel_Cinema::on_click_buttonSkin() {
  platform::log::info("---> on_click_buttonSkin");
  switchState(ST_FINISH);
}

void Panel_Cinema::Dispose() {
  // Comes first, so that updates are switched off before the objects they work on are disposed.
  mgrCinema::changeUpdateState(false);
  for (auto it = compList.begin(); it != compList.end();) {
    if (auto* o = it->second.get()) {
      // The name is the resource id given in startLoadRes; it is read while the object still
      // exists.
      loadCompList.erase(o->name());
      o->dispose();
    }
    it = compList.erase(it);
  }
  // Actors go with the object of cinemaGraph, which goes with the view.
  PanelBase::Dispose();
}
