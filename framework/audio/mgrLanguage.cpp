/*
 * Maps a language code to one of three table columns and looks texts up there, for coded texts
 * and, through the hook installed at static initialisation, for UI package texts.
 */
#include "framework/audio/mgrLanguage.h"

#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/TextLookup.h"

namespace {
constexpr const char* kLogLanguage = "语言:";
const int kResetHook = platform::registerResetHook("mgrLanguage", [] { mgrLanguage::resetForTests(); });
// Package texts named by id ("textId") read through the same lookup as coded texts.
const bool kPackageTexts = (platform::ui::setTextLookup([](const std::string& id) { return mgrLanguage::get(id); }), true);
}  // namespace

void mgrLanguage::setLanguage(const std::optional<std::string>& code) {
  (void)kResetHook;
  (void)kPackageTexts;
  platform::log::info(std::string(kLogLanguage) + code.value_or(""));
  // An absent code equals none of these strings, so it ends in English, whereas Chinese applies
  // until setLanguage is first called.
  if (code == "zh-cn") language = Language::Chinese;
  else if (code == "zhtw" || code == "zh-tw") language = Language::FanTi;
  else language = Language::English;
}

std::string mgrLanguage::get(const std::string& id) {
  if (!db::allDbs) return id;
  auto row = db::allDbs->language_db.get(id);
  if (!row) return id;
  switch (language) {
    case Language::Chinese: return row->chinese;
    case Language::English: return row->english;
    case Language::FanTi: return row->fanti;
  }
  // Reached only if language holds a value outside the enum.
  return id;
}

void mgrLanguage::resetForTests() { language = Language::Chinese; }
