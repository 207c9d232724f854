// The seven-day sign-in record ("signin_data"): days signed and the time of the last sign-in.
// The sign-in screen decides what a day gives.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct RecoreSigninInfo {
  int count = 0;
  int64_t lastTime = 0;  // 0 = never
};
GAME_FIELDS(RecoreSigninInfo, count, lastTime)

class mgrSignin : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "signin_data";
  static constexpr const char* kSigninKey = "7_signin";

  static inline platform::Ptr<mgrSignin> Inst;

  std::map<std::string, RecoreSigninInfo> m_data;

  void awake() override;
  void start() override;

  // {0, 0} for a player who never signed in (also when the stored text did not read).
  RecoreSigninInfo get7Signin() const;
  // Records `count` days signed as of now and saves; a count of 0 changes nothing.
  void set7Signin(int count);
  const std::map<std::string, RecoreSigninInfo>& getSigninData() const { return m_data; }

  static void resetForTests();
};
