// One ad request and its outcome, handed back to whoever asked for the ad.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/tools/QFError.h"

namespace QFSDK::Base::Ad {

class QFAdvItem {
 public:
  enum class ItemState { ongoing = 0, fail = 1, success = 2 };

  // advData is copied; tag is its trimmed "tag" text, else the ad id.
  QFAdvItem(std::string advId, const platform::Json& advData);

  void openFail(const std::optional<Tools::QFError>& err, const std::vector<Tools::QFError>& errs = {});
  void openSuccess(platform::Json data);

  ItemState state() const { return _state; }
  void setState(ItemState s) { _state = s; }
  const std::vector<Tools::QFError>& errStack() const { return errList; }

  std::string advId;
  std::string tag;
  platform::Json advData;
  platform::Json resultData;

 private:
  ItemState _state = ItemState::ongoing;
  std::vector<Tools::QFError> errList;
};

}  // namespace QFSDK::Base::Ad
