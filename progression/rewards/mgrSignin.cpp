/*
 * Loads the sign-in record at start, hands out copies of it, and for a non-zero count replaces it,
 * stamps the current time and saves the whole map.
 */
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
  m_data.clear();
  FileRecord::readEntries(kSaveKey, m_data, "mgrSignin");
}

RecoreSigninInfo mgrSignin::get7Signin() const {
  auto it = m_data.find(kSigninKey);
  return it == m_data.end() ? RecoreSigninInfo{} : it->second;
}

void mgrSignin::set7Signin(int count) {
  // Leaving before the write keeps the old lastTime, so a zero count does not pass for a sign-in
  // made now.
  if (count == 0) return;
  m_data[kSigninKey] = RecoreSigninInfo{count, Tools::nowSecond()};
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data)));
}

void mgrSignin::resetForTests() { Inst.reset(); }
