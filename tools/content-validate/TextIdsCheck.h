// The text part of the content check: every text id that a table, the skill document or a UI
// package names has a language_db row with a text in the default language (chinese).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

void checkTextIds(const std::filesystem::path& assets, std::vector<std::string>& faults);
