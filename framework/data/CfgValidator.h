// Checks a configuration document against the row types, for the content validator and tests.
#pragma once

#include <string_view>
#include <vector>

#include "framework/data/db.h"

namespace db {

// Every fault of the document: text that does not parse, missing or unknown tables, rows that are
// not objects, members of the wrong type, members no row type has, ad keys in both ad tables.
// Empty when the document is sound.
std::vector<CfgProblem> validateCfgDocument(std::string_view text);

}  // namespace db
