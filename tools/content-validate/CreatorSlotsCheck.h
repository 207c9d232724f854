// The entity-class part of the content check: every enemy row names a monster class the battle
// wiring registers, and every building row a tower class, once tower classes are registered;
// every bullet row a filled bullet slot, every weapon's bullet id a bullet row, and every weapon
// and bullet view a shipped file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

void checkCreatorSlots(const std::filesystem::path& assets, std::vector<std::string>& faults);
