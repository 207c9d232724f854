// The game's entry for an executable: where the built content is, the loaders, the entry object
// "Main" with its component, the fatal start-up error that ends a headless run, and the open
// screens listed per layer. The seams and registrations come from the composition (app/compose).
#pragma once

#include <optional>
#include <string>

class GameEntry {
 public:
  // The built content: "<dir>/StreamingAssets" (bundles) and "<dir>/Resources" (built-in files).
  static void setContentDir(const std::string& dir);

  // Points the task loader (with its memory collection between steps) and the configuration
  // loader at the resource loader.
  static void installLoaders();
  // Creates the persistent entry object "Main" carrying the entry component (once).
  static void createEntryObject();

  // Destroys the entry object now (its routines and managers end with it).
  static void shutdown();

  // A start-up error that ends the start: the first one is kept and logged.
  static void fail(const std::string& error);
  static const std::optional<std::string>& failure();
  // The text of a throwing start-up step, used when the task then fails.
  static void noteStepError(const std::string& error);

  // "layer N: url, url" for every layer with built screens, bottom first; "no open screens" when
  // none. Screens still building or whose build failed are left out.
  static std::string openScreensText();

  static void resetForTests();
};
