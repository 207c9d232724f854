// The picture loader class registered with the UI package so that every loader can show pictures
// from web addresses. Only "http..." addresses are fetched; an answer that arrives after the
// loader was disposed or pointed elsewhere is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/GBasic.h"

namespace platform {
class Texture2D;
}

class QFGLoader : public platform::ui::GLoader {
 public:
  using PictureAnswer = std::function<void(std::shared_ptr<platform::Texture2D> picture)>;
  // Where pictures come from: the web by default; tests replace it. Answers on the main thread,
  // with null when the picture could not be had.
  static std::function<void(const std::string& url, PictureAnswer answer)> pictureSource;

  // Makes every loader built from now on a QFGLoader.
  static void registerAsLoader();
  static void resetForTests();

 protected:
  void loadExternal() override;
  // The picture belongs to the web cache, not to the loader: nothing to free.
  void freeExternal() override {}
};
