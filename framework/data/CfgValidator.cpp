/*
 * Runs its checks in turn over one parsed document, each adding to the same list; a throw ends the
 * run but keeps the faults found before it.
 */
#include "framework/data/CfgValidator.h"

#include "platform/codec/Json.h"

namespace db {

std::vector<CfgProblem> validateCfgDocument(std::string_view text) {
  std::vector<CfgProblem> problems;
  try {
    auto doc = platform::codec::parseJson(text);
    auto all = parseAllDbs(doc, problems);
    findUnknownMembers(doc, problems);
    mergeAdvTables(*all, problems);
  } catch (const std::exception& e) {
    problems.push_back({"", "", -1, "", std::string("the document cannot be read: ") + e.what()});
  }
  return problems;
}

}  // namespace db
