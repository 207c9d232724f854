// A fake Java side for tests: records every static call made on any class handle and sends
// messages back to the game the way the channel SDK's Java side does (by object and method name,
// delivered on the next frame). Installed for its lifetime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace testing_support {

struct JavaCall {
  std::string className;
  std::string method;
  std::vector<std::string> args;
};

class FakeJavaSide {
 public:
  FakeJavaSide();
  ~FakeJavaSide();
  FakeJavaSide(const FakeJavaSide&) = delete;
  FakeJavaSide& operator=(const FakeJavaSide&) = delete;

  // Every call so far, in order.
  const std::vector<JavaCall>& calls() const;
  // The calls of one method name.
  std::vector<JavaCall> callsOf(const std::string& method) const;
  // Class handles obtained so far.
  int handlesObtained() const;
  // Runs inside each call, after it is recorded (a test can answer from here).
  void onCall(std::function<void(const JavaCall&)> fn);

  // A message from Java to the named scene object and method (arrives on the next frame).
  void sendToGame(const std::string& objectName, const std::string& methodName, const std::string& text);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace testing_support
