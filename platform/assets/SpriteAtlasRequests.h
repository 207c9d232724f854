// Late-bound sprite atlases: a sprite that names an atlas by tag asks here, and the game's
// handler loads the atlas and answers (null when it cannot).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace platform {

class SpriteAtlasRequests {
 public:
  using Answer = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using Handler = std::function<void(const std::string& tag, Answer answer)>;

  static void setHandler(Handler handler);
  static bool hasHandler();
  // Without a handler the answer is null at once.
  static void request(const std::string& tag, Answer answer);
  static void resetForTests();
};

}  // namespace platform
