#include "progression/rewards/mgrHuodongSign.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"
#include "platform/core/LocalTime.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrHuodongSign", [] { mgrHuodongSign::resetForTests(); });
}

void mgrHuodongSign::awake() { Inst = platform::Ptr<mgrHuodongSign>::from(this); }

void mgrHuodongSign::start() {
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) {
    // Not saved until the first event sign-in.
    m_data[kSigninKey] = HuoDongSigninInfo{0, 0, startSecond()};
    return;
  }
  m_data = Tools::safeParseJson<std::map<std::string, HuoDongSigninInfo>>(text);
}

int64_t mgrHuodongSign::startSecond() { return platform::LocalTime::fromCivil(2022, 7, 1); }

void mgrHuodongSign::resetForTests() {
  Inst.reset();
  m_data.clear();
}
