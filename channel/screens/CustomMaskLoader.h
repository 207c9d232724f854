// The picture frame of the share screen: shows a texture made by the game (the battle snapshot)
// in its loader.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform {
class Texture2D;
}
namespace platform::ui {
class GLoader;
}

class CustomMaskLoader : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomMaskLoader";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Null clears the picture. The texture stays its owner's.
  void setTexture(const std::shared_ptr<platform::Texture2D>& texture);

  platform::ui::GLoader* canvas = nullptr;
};
