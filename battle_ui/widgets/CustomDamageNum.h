// Floating damage numbers. The class-wide part is the shared container "Damage" on UI layer 0,
// made once by the main scene on entry and kept across battles. The number widgets come later:
// until then playItem only records what it was asked to show (the last kMaxItems calls).
#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/GComponent.h"

class CustomDamageNum {
 public:
  static constexpr const char* kContainerName = "Damage";

  // The container, or null before init.
  static platform::Ptr<platform::ui::GComponent> centerNode;

  // Once per process: the container on UI layer 0, at the centre of the UI root. Later calls do
  // nothing.
  static void init();

  static constexpr int kMaxItems = 200;
  struct Item {
    std::string text;
    platform::Vector3 worldPos;
    platform::Color color;
  };
  // A number in `color` at the screen point of a world position (20 pixels above it).
  static void playItem(const std::string& text, platform::Vector3 worldPos, platform::Color color);
  // Calls of playItem so far.
  static int playedCount() { return playedCount_; }
  // The latest call; only meaningful once playedCount() > 0.
  static const Item& lastPlayed() { return played_[static_cast<size_t>((playedCount_ - 1) % kMaxItems)]; }

  static void resetForTests();

 private:
  // A ring of the latest calls; its strings are reused, so recording does not grow.
  static inline std::array<Item, kMaxItems> played_;
  static inline int playedCount_ = 0;
};
