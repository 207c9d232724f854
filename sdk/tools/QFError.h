// The error record of the SDK's ad stack: a code, a message and a description, fixed at birth.
#pragma once

#include <string>

namespace QFSDK::Tools {

class QFError {
 public:
  QFError(int code, std::string errMsg, std::string desc = {})
      : code_(code), errMsg_(std::move(errMsg)), desc_(std::move(desc)) {}

  int code() const { return code_; }
  const std::string& errMsg() const { return errMsg_; }
  const std::string& desc() const { return desc_; }
  // "code:{0} errMsg:{1}"
  std::string ToString() const { return "code:" + std::to_string(code_) + " errMsg:" + errMsg_; }

 private:
  int code_;
  std::string errMsg_;
  std::string desc_;
};

}  // namespace QFSDK::Tools
