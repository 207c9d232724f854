// Records the messages of the bus under the ids a test names, with their payloads and the frame
// they came in, until the recorder goes.
#pragma once

#include <any>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/core/Time.h"

namespace testing_support {

class MessageLog : public IEventListener {
 public:
  struct Entry {
    std::string id;
    std::any data;
    int64_t frame = 0;
  };

  explicit MessageLog(std::initializer_list<std::string_view> ids) {
    for (auto id : ids)
      QFEventDispatcher::RegisterEvent(id, this, [this, name = std::string(id)](const std::any& d) {
        entries.push_back({name, d, platform::Time::frameCount()});
      });
  }
  ~MessageLog() override { QFEventDispatcher::RemoveEvent(this); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  bool isListenerValid() override { return true; }

  int count(std::string_view id) const {
    int n = 0;
    for (const auto& e : entries) n += e.id == id;
    return n;
  }
  // The payloads of `id` that are texts, in arrival order.
  std::vector<std::string> texts(std::string_view id) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (const auto* t = std::any_cast<std::string>(&e.data); t && e.id == id) out.push_back(*t);
    return out;
  }
  void clear() { entries.clear(); }

  std::vector<Entry> entries;
};

}  // namespace testing_support
