// Bounded pools of world entities (monsters, weapons, bullets, bullet links, drop items) by pool
// id and key. Objects wait first in, first out; every pool id gets the limit 1000 with overload
// on at its first use, so getting never refuses and a put beyond 1000 waiting disposes the object.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/GQueue.h"
#include "framework/core/ReuseImp.h"
#include "platform/core/Log.h"

namespace PoolId {
inline constexpr const char* Hero = "hero";
inline constexpr const char* Weapon = "weapon";
inline constexpr const char* Skill = "skill";
inline constexpr const char* Monster = "monster";
inline constexpr const char* Bullet = "bullet";
inline constexpr const char* BulletLink = "bulletlink";
inline constexpr const char* DropItem = "dropitem";
}  // namespace PoolId

class PoolManager {
 public:
  static constexpr const char* kDefaultPoolKey = "__default_pool_key__";

  struct PoolConfig {
    int maxCount = 1000;
    bool bOverload = true;  // get may make objects beyond maxCount
  };

  class PoolStack {
   public:
    explicit PoolStack(std::string key) : m_poolKey(std::move(key)) {}
    void push(std::shared_ptr<ReuseImp> obj) { m_queue.enqueue(std::move(obj)); }
    // The oldest waiting object, or null.
    template <class T>
    std::shared_ptr<T> pop() {
      return std::dynamic_pointer_cast<T>(m_queue.dequeue());
    }
    // The waiting object at `index` (0 = oldest), or null out of range.
    template <class T>
    std::shared_ptr<T> get(int index) const {
      return std::dynamic_pointer_cast<T>(m_queue.indexOf(index));
    }
    void retain();
    void release();
    int length() const { return m_queue.size(); }
    int referenceCount() const { return m_referenceCount; }
    int totalCount() const { return m_referenceCount + length(); }
    float lastUseTime() const { return m_lastUseTime; }
    const std::string& poolKey() const { return m_poolKey; }

   private:
    GQueue<std::shared_ptr<ReuseImp>> m_queue{16, true};
    int m_referenceCount = 0;
    float m_lastUseTime = 0;
    std::string m_poolKey;
  };

  static PoolManager& Inst();
  static void resetForTests();

  // Sets the limits of a pool id; an id already registered keeps its limits (logged).
  // (`register` is a reserved word in C++.)
  void registerPool(const std::string& poolId, int maxCount = 1000, bool overload = true);

  // Hands out a waiting object (reuse) or a new one (init); null only when the pool is full and
  // may not overload.
  template <class T>
  std::shared_ptr<T> get(const std::string& poolId, const std::optional<std::string>& poolKey = std::nullopt);

  // Returns an object to its pool; false (with a warning, object untouched) when refused.
  bool put(const std::shared_ptr<ReuseImp>& reuseNode);

  // Disposes the waiting objects of the matching pools (all when null); counts stay.
  void clean(const std::optional<std::string>& poolId = std::nullopt,
             const std::optional<std::string>& poolKey = std::nullopt);
  void debugInfo() const;

  // The stack of (id, key), or null when it was never used.
  const PoolStack* findStack(const std::string& poolId, const std::string& poolKey) const;

 private:
  const PoolConfig& configFor(const std::string& poolId);
  PoolStack& stackFor(const std::string& poolId, const std::string& poolKey);

  std::map<std::string, std::map<std::string, std::unique_ptr<PoolStack>>> pools;
  std::map<std::string, PoolConfig> poolConfigs;
};

template <class T>
std::shared_ptr<T> PoolManager::get(const std::string& poolId, const std::optional<std::string>& poolKey) {
  const PoolConfig config = configFor(poolId);
  const std::string key = poolKey.value_or(kDefaultPoolKey);
  PoolStack& stack = stackFor(poolId, key);
  std::shared_ptr<T> obj;
  if (auto waiting = stack.pop<ReuseImp>()) {
    obj = std::dynamic_pointer_cast<T>(waiting);
    if (obj) {
      obj->reuse();
    } else {
      // Never hand an object out as a type it is not; drop it and make the right one.
      platform::log::error("PoolManager.get type mismatch in pool:[" + poolId + "] key:[" + key + "]");
      waiting->dispose();
    }
  }
  if (!obj) {
    if (!config.bOverload && stack.totalCount() >= config.maxCount) return nullptr;
    obj = std::make_shared<T>();
    obj->poolId = poolId;
    obj->poolKey = key;
    obj->init();
  }
  stack.retain();
  obj->flagInPool = false;
  return obj;
}
