// The UI part of the content check: every package description under Game/fgui reads, names its
// own folder, and every item it names (children's urls, list items, files) exists; every complete
// "ui://" URL written in the game's code names an item of a shipped package.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// `assets` is the assets folder; the code is looked for in its parent (the source tree).
void checkUiPackages(const std::filesystem::path& assets, std::vector<std::string>& faults);
