// A mutual-promotion icon view that binds nothing and does nothing; nothing creates it.
#pragma once

#include <string>

#include "framework/ui/ViewBase.h"

class ViewIconHutuiWechat : public ViewBase {
 public:
  static constexpr const char* URL = "ui://channel/ViewIconHutuiWechat";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override {}
};
