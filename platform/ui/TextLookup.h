// The text of a text id that a package description names (a child's "textId" member sets the
// child's text, a button's title): the game installs its language lookup; without one an id reads
// as itself. An empty function restores that.
#pragma once

#include <functional>
#include <string>

namespace platform::ui {

void setTextLookup(std::function<std::string(const std::string& id)> lookup);
std::string lookupText(const std::string& id);

}  // namespace platform::ui
