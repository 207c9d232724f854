/*
 * Finds layout candidates in JSON and settles on one; callers collect pointers with loggedMember
 * and hand them to firstObject in order of preference.
 */
#include "sdk/base/ad/QFStayingAd.h"

namespace QFSDK::Base::Ad::Staying {

namespace {
// Layouts come from the configuration, which may be remote: keep their log lines short.
constexpr size_t kLoggedValueLimit = 256;
}  // namespace

// The result points into `object`, which must outlive it unchanged.
const platform::Json* loggedMember(const char* tag, const char* label, const platform::Json& object,
                                   const std::string& key) {
  const platform::Json* found = nullptr;
  if (object.is_object()) {
    auto it = object.find(key);
    if (it != object.end()) found = &*it;
  }
  std::string text = found ? Tools::QFTools::cutText(platform::codec::dumpJson(*found), kLoggedValueLimit) : "";
  Tools::QFLog::logInfo(tag, label + text);
  return found;
}

// Returns a copy, so the sources may go; a candidate of another JSON type is passed over like a
// null.
platform::Json firstObject(std::initializer_list<const platform::Json*> candidates) {
  for (const platform::Json* c : candidates)
    if (c && c->is_object()) return *c;
  return platform::Json::object();
}

}  // namespace QFSDK::Base::Ad::Staying
