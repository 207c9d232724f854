/*
 * Takes a screen from opening to removal. create() adds the mask, registers the screen with the
 * Director and starts the build; onCreate() lays out the result, calls onLoaded and plays the
 * opening; close() leads, at once or after the animation, to _close(), which removes the screen
 * and announces it. closing_ and closedSent_ are only ever set here, so closing is one-way.
 * Delayed work holds weak handles, while steps that may release the last reference keep a strong
 * one until they end.
 */
#include "framework/ui/PanelBase.h"

#include "framework/core/MSG.h"
#include "platform/core/Frame.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;

std::function<void(PanelBase&)> PanelHooks::adaptJumpOtherGame;
std::function<void(PanelBase&)> PanelHooks::adaptInsertAdv;
std::function<void(PanelBase&, bool)> PanelHooks::adaptBannerAdv;
std::function<void(PanelBase&, bool)> PanelHooks::adaptStatisDuration;

void PanelHooks::resetForTests() {
  adaptJumpOtherGame = nullptr;
  adaptInsertAdv = nullptr;
  adaptBannerAdv = nullptr;
  adaptStatisDuration = nullptr;
}

namespace {
// This hook also clears ViewBase's package loader and language hook, so one reset covers both
// classes.
const int kResetHook = platform::registerResetHook("PanelHooks", [] {
  PanelHooks::resetForTests();
  ViewBase::packageLoader = nullptr;
  ViewBase::languageHook = nullptr;
});
}  // namespace

PanelBase::PanelBase() = default;
PanelBase::~PanelBase() = default;

void PanelBase::create(SuccessCallback callback) {
  // A second create would add a second mask and push the screen onto its stack again, where it
  // would outlive its close.
  if (isLoaded() || isLoading()) {
    if (callback) callback(false);
    return;
  }
  GRoot* root = GRoot::inst();
  setSize(root->width(), root->height(), true);
  if (bShowMask) {
    panelMask = std::make_shared<GGraph>();
    panelMask->setName("panelMask");
    // Index 0 puts the mask behind the screen's other children.
    addChildAt(panelMask, 0);
    panelMask->drawRect(root->width(), root->height(), 0, platform::Color::clear(), platform::Color::black());
    panelMask->setAlpha(0);
    GTween::to(0.0f, panelMaskAlpha, kMaskFadeIn).setTarget(panelMask.get(), TweenProp::Alpha);
    if (bMaskClose) panelMask->onClick().add([this] { close(false); });
  }
  // Registered before the build starts, so a close during loading finds the stack entry; a failed
  // build takes it back in dropFailedBuild().
  Director::addPanel(self());
  auto weak = handle<PanelBase>();
  ViewBase::create([weak, callback](bool r) {
    // The screen is gone, but the opener still gets its answer.
    if (!weak) {
      if (callback) callback(r);
      return;
    }
    if (!r) {
      // At once, not through CustomDely: the stacks may have held the last reference.
      auto keep = weak->self();
      keep->dropFailedBuild();
      if (callback) callback(false);
      return;
    }
    weak->CustomDely([callback, r] {
      if (callback) callback(r);
    });
  });
}

void PanelBase::dropFailedBuild() {
  // The opener may try again: no stack entry, open-screen entry or mask of this attempt stays.
  if (panelMask) {
    panelMask->dispose();
    panelMask.reset();
  }
  // The Director is only asked to drop a screen that has not been disposed already.
  if (!isDisposed()) Director::dropFailed(this);
}

void PanelBase::onCreate() {
  // onLoaded may close the screen (the Director then lets go of it): it lives to the end here.
  auto keep = self();
  // With the pivots in the middle, positions mean centres: in a 1024 x 576 parent the screen goes
  // to (512, 288). Content and mask are centred in the screen's own coordinates, so scaling the
  // content keeps it in the middle.
  if (bResetRootNode) {
    setPivot(0.5f, 0.5f, true);
    if (GComponent* p = parent()) setXY(p->width() / 2, p->height() / 2);
    if (resNode) {
      resNode->setPivot(0.5f, 0.5f, true);
      resNode->setXY(width() / 2, height() / 2);
    }
    if (panelMask) {
      panelMask->setPivot(0.5f, 0.5f, true);
      panelMask->setXY(width() / 2, height() / 2);
    }
  }
  // Clicks on empty parts of the content must fall through to the mask behind it, or the mask
  // could not close the screen there.
  if (bMaskClose && resNode) resNode->setOpaque(false);
  adaptJumpOtherGame();
  adaptInsertAdv();
  onWeight();
  // Comes after the layout and the hooks but before the opening animation, so onLoaded works on a
  // centred screen whose content is not yet scaled down.
  onLoaded();
  if (bOpenAndCloseAnim)
    onPanelOpenAnim([weak = handle<PanelBase>()] {
      if (weak) weak->onOpenComplete();
    });
  else
    onOpenComplete();
}

void PanelBase::onPanelOpenAnim(std::function<void()> onComplete) {
  if (resNode) {
    resNode->setScale(0, 0);
    resNode->setAlpha(0);
    GTween::to({0, 0}, {1, 1}, 0.4f).setTarget(resNode.get(), TweenProp::Scale).setDelay(0.05f).setEase(EaseType::BackOut);
    GTween::to(0.0f, 1.0f, 0.35f).setTarget(resNode.get(), TweenProp::Alpha).setDelay(0.05f);
  }
  // Completion hangs on the timer, not on the tweens, so it also comes without a resNode. The
  // scale tween ends at 0.05 + 0.4 = 0.45 s; whoever lengthens it must check kOpenAnimTime too.
  Timer::callLater(kOpenAnimTime, std::move(onComplete), TimerOwner(this));
}

void PanelBase::onPanelCloseAnim(std::function<void()> onComplete) {
  if (resNode) {
    // Starts from the current scale and alpha, so a close during the opening does not jump to full
    // size first.
    GTween::to({resNode->scaleX(), resNode->scaleY()}, {0, 0}, kCloseAnimTime).setTarget(resNode.get(), TweenProp::Scale);
    GTween::to(resNode->alpha(), 0.0f, kCloseAnimTime).setTarget(resNode.get(), TweenProp::Alpha);
  }
  Timer::callLater(kCloseAnimTime, std::move(onComplete), TimerOwner(this));
}

void PanelBase::close(bool imm) {
  // A double tap must not close twice (or run a dialog's action twice).
  if (closing_) return;
  closing_ = true;
  // No more input reaches the screen while it animates out.
  setTouchable(false);
  // Without a finished build there is nothing to animate, so such a screen closes at once, like
  // one closed with imm or one that has its animations turned off.
  if (imm || !bOpenAndCloseAnim || !isLoaded()) {
    _close();
    return;
  }
  if (panelMask) GTween::to(panelMask->alpha(), 0.0f, kMaskFadeOut).setTarget(panelMask.get(), TweenProp::Alpha);
  auto weak = handle<PanelBase>();
  // The timer belongs to the screen: if something else disposes it first, nobody is told twice.
  onPanelCloseAnim([weak] {
    if (weak) weak->_close();
  });
}

void PanelBase::_close() {
  // Guards the removal and the event separately from closing_, so the closed event goes out once
  // per screen.
  if (closedSent_) return;
  closedSent_ = true;
  // closePanel may release the last reference, and the event below still hands the screen to its
  // listeners.
  auto keep = self();
  if (!isLoaded()) {
    // Never built (or the build failed): leave the stack and the open-screen map like any close.
    if (Director::inStack(this))
      Director::closePanel(this);
    else
      Dispose();
  } else if (!isDisposed()) {
    Director::closePanel(this);
  }
  // Sent after the removal, so listeners find the Director without this screen.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::UI_PANEL_CLOSED, keep);
}

void PanelBase::onFocus(bool focus) {
  // Set before the two calls below, because they pass isFocus on to their hooks.
  isFocus = focus;
  adaptBannerAdv();
  adaptStatisDuration();
}

void PanelBase::setTop() {
  if (!parent()) return;
  ViewBase::setTop();
  // The Director's order is changed along with the display order so that the two agree.
  Director::setPanelToTop(this);
}

void PanelBase::setBottom() {
  if (!parent()) return;
  ViewBase::setBottom();
  Director::setPanelToBottom(this);
}

void PanelBase::Dispose() {
  ViewBase::Dispose();
  // Effects added without a duration have no timer; this ends those that nobody removed.
  removeAllEffects();
}

void PanelBase::adaptInsertAdv() {
  if (PanelHooks::adaptInsertAdv) PanelHooks::adaptInsertAdv(*this);
}

void PanelBase::adaptJumpOtherGame() {
  if (PanelHooks::adaptJumpOtherGame) PanelHooks::adaptJumpOtherGame(*this);
}

void PanelBase::adaptBannerAdv() {
  if (PanelHooks::adaptBannerAdv) PanelHooks::adaptBannerAdv(*this, isFocus);
}

void PanelBase::adaptStatisDuration() {
  if (PanelHooks::adaptStatisDuration) PanelHooks::adaptStatisDuration(*this, isFocus);
}

void PanelBase::addEffect(const std::string& url, GGraph* holder, float duration, float scale,
                          std::function<void(platform::Ptr<platform::GameObject>)> callback) {
  // The load may finish after the screen or the holder has gone, so both are held by handles and
  // checked on arrival.
  auto weak = handle<PanelBase>();
  auto holderPtr = holder ? holder->handle<GGraph>() : platform::Ptr<GGraph>();
  ResLoader::loadRes<platform::PrefabAsset>(url, [weak, holderPtr, url, duration, scale,
                                                  callback](std::shared_ptr<platform::PrefabAsset> tpl) {
    platform::Ptr<platform::GameObject> inst;
    if (weak && tpl && holderPtr) {
      inst = platform::instantiate(*tpl);
      if (inst) {
        GGraph* h = holderPtr.get();
        // Centres the effect in its holder: a 200 x 100 holder gives (100, 50), with a fixed depth
        // of 100.
        inst->transform()->setLocalPosition({h->width() * 0.5f, h->height() * 0.5f, 100});
        inst->transform()->setLocalScale({scale, scale, scale});
        h->setNativeObject(inst.lock());
        // Zero or less sets no timer: the effect stays until removeEffect or the screen's
        // disposal.
        if (duration > 0) {
          Timer::callLater(
              duration,
              [weak, url, holderPtr] {
                if (weak) weak->removeEffect(url, holderPtr.get());
              },
              TimerOwner(weak.get()));
        }
        // Filed under its url together with its holder, the pair by which removeEffect finds it
        // again.
        weak->effs[url].push_back(EffData{holderPtr, inst});
      }
    }
    // Runs in every outcome; the handle is empty when the load failed or the screen or holder has
    // gone.
    if (callback) callback(inst);
  });
}

void PanelBase::removeEffect(const std::string& url, GGraph* holder) {
  auto it = effs.find(url);
  if (it == effs.end()) return;
  auto& list = it->second;
  auto target = holder ? holder->handle<GGraph>() : platform::Ptr<GGraph>();
  for (auto e = list.begin(); e != list.end();) {
    // Every effect of this url on this holder goes, not just one; the same url on other holders
    // stays.
    if (e->holder.sameAs(target)) {
      // The object may already have been destroyed elsewhere; its entry is erased all the same.
      if (auto go = e->eff.get()) platform::GameObject::destroy(go);
      e = list.erase(e);
    } else {
      ++e;
    }
  }
}

void PanelBase::removeAllEffects() {
  for (auto& [url, list] : effs) {
    for (auto& e : list)
      if (auto go = e.eff.get()) platform::GameObject::destroy(go);
    list.clear();
  }
  effs.clear();
}
