/*
 * Derives a command's answer path by appending "Result", after testing the three commands that
 * break this rule.
 */
#include "sdk/base/QFConstant.h"

namespace QFSDK::Base {

std::string QFConstant::QFCmd::resultPathFor(const std::string& cmd) {
  if (cmd == CMD_OPEN_PAY) return RECMD_OPENPAY_RESULT;
  if (cmd == CMD_OPEN_SHARE) return RECMD_SHARE_RESULT;
  if (cmd == CMD_USE_CDKEY) return CMD_USE_CDKEY;
  return cmd + "Result";
}

}  // namespace QFSDK::Base
