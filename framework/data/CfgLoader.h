// Loads the configuration document "Assets/Game/cfg/allCfgDb.json" once into db::allDbs, merges
// the banner ad rows into adv_db and announces "CFG_LOAD_FINISH".
//
// The text comes from a replaceable source: start-up points it at the resource loader, tests
// and tools read the file below an assets folder (fileSource).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CfgLoader {
 public:
  using SuccessCallback = std::function<void(bool)>;
  // Answers the text of a project path, or nullopt when it cannot be read; may answer later.
  using TextLoad = std::function<void(const std::string& path,
                                      std::function<void(std::optional<std::string> text)> done)>;
  // Releases what the load kept (may be empty).
  using TextUnload = std::function<void(const std::string& path)>;

  static constexpr std::string_view kCfgPath = "Assets/Game/cfg/allCfgDb.json";
  static constexpr std::string_view kCfgLoadFinish = "CFG_LOAD_FINISH";

  // True once the configuration is in memory.
  static inline bool loaded = false;
  // The tables come as one merged document of plain JSON; the game knows no other mode.
  static constexpr bool merged_cfg = true;
  static constexpr bool compress_cfg = false;

  // First call: loads and parses the document, then completes: sets `loaded`, sends
  // "CFG_LOAD_FINISH" at once and calls back true. Later calls only complete again.
  // A document that is missing, does not parse, is not an object or holds a table not of its
  // kind logs its error lines and calls back false, leaving db::allDbs null; the next call tries again.
  static void init(SuccessCallback callback);

  static void setSource(TextLoad load, TextUnload unload = {});
  // Reads "Assets/<rest>" from "<assetsRoot>/<rest>" at once (the project's assets/ folder).
  static TextLoad fileSource(std::string assetsRoot);
  // Parses a document and puts it in place as the loader would; false (with the error lines)
  // when it does not parse or a table in it is not of its kind (an array for a keyed table, a
  // row list that is no list). A row member of the wrong kind is logged and keeps its default.
  static bool loadText(std::string_view text);

  static void resetForTests();
};
