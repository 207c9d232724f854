#include "progression/rewards/mgrSignin.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrSignin", [] { mgrSignin::resetForTests(); });
}

void mgrSignin::awake() { Inst = platform::Ptr<mgrSignin>::from(this); }

void mgrSignin::start() {
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) {
    // Not saved until the first sign-in.
    m_data[kSigninKey] = RecoreSigninInfo{};
    return;
  }
  m_data = Tools::safeParseJson<std::map<std::string, RecoreSigninInfo>>(text);
}

void mgrSignin::resetForTests() { Inst.reset(); }
