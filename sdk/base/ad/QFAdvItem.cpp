/*
 * Records how an ad request ended, as a failure with its errors or a success with its result,
 * starting from an ongoing state that callers test before answering.
 */
#include "sdk/base/ad/QFAdvItem.h"

namespace QFSDK::Base::Ad {

namespace {
std::string trimmed(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

QFAdvItem::QFAdvItem(std::string id, const platform::Json& data) : advId(std::move(id)), advData(data) {
  tag = advId;
  if (advData.is_object()) {
    auto t = advData.find("tag");
    // A tag of blanks only becomes empty; a missing or non-text tag leaves the ad id in place.
    if (t != advData.end() && t->is_string()) tag = trimmed(t->get<std::string>());
  }
}

void QFAdvItem::openFail(const std::optional<Tools::QFError>& err, const std::vector<Tools::QFError>& errs) {
  // The single error goes before the list, and repeated failures add to the stack.
  if (err) errList.push_back(*err);
  errList.insert(errList.end(), errs.begin(), errs.end());
  _state = ItemState::fail;
}

void QFAdvItem::openSuccess(platform::Json data) {
  resultData = std::move(data);
  _state = ItemState::success;
}

}  // namespace QFSDK::Base::Ad
