/*
 * Keeps reusable objects in stacks found by pool id and then by key, with a size limit configured
 * per id. A returned object passes the checks in put, is told it is out of use, and is then either
 * stored or disposed of when its stack is full. Stacks are created on first need and outlive a
 * clean, so their use counts and last-use times carry on.
 */
#include "framework/core/PoolManager.h"

#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"

PoolManager& PoolManager::Inst() {
  // The initializer runs once, so the reset hook is registered a single time, on first use.
  static PoolManager& inst = [] () -> PoolManager& {
    static PoolManager m;
    platform::registerResetHook("PoolManager", [] { PoolManager::resetForTests(); });
    return m;
  }();
  return inst;
}

// Emptied in place, so references to Inst() stay valid.
void PoolManager::resetForTests() { Inst() = PoolManager(); }

void PoolManager::PoolStack::retain() {
  ++m_referenceCount;
  m_lastUseTime = platform::Time::time();
}

void PoolManager::PoolStack::release() {
  --m_referenceCount;
  m_lastUseTime = platform::Time::time();
}

// The first registration wins: registering an id with 10 and later with 50 leaves the limit at 10.
// This also holds for an id that configFor has already registered by default.
void PoolManager::registerPool(const std::string& poolId, int maxCount, bool overload) {
  if (poolConfigs.count(poolId)) {
    platform::log::error("poolId已存在:" + poolId);
    return;
  }
  poolConfigs[poolId] = PoolConfig{maxCount, overload};
}

// An unknown id gets a default limit of 1000 here, whereas put refuses it.
const PoolManager::PoolConfig& PoolManager::configFor(const std::string& poolId) {
  auto it = poolConfigs.find(poolId);
  if (it != poolConfigs.end()) return it->second;
  platform::log::info("PoolManager.get class is not register. poolId:" + poolId);
  registerPool(poolId, 1000, true);
  return poolConfigs.at(poolId);
}

// Each stack is a separate heap object, so the returned reference stays valid while more pools and
// keys are added.
PoolManager::PoolStack& PoolManager::stackFor(const std::string& poolId, const std::string& poolKey) {
  auto& slot = pools[poolId][poolKey];
  if (!slot) slot = std::make_unique<PoolStack>(poolKey);
  return *slot;
}

bool PoolManager::put(const std::shared_ptr<ReuseImp>& node) {
  if (!node) {
    platform::log::warning("PoolManager.put node is nil!");
    return false;
  }
  if (!node->poolId) {
    platform::log::warning("PoolManager.put poolId not found!");
    return false;
  }
  if (!node->poolKey) {
    platform::log::warning("PoolManager.put poolKey not found!");
    return false;
  }
  // These refer into the node, so unuse() must leave its poolId and poolKey in place; both are
  // read again afterwards.
  const std::string& id = *node->poolId;
  const std::string& key = *node->poolKey;
  auto cfg = poolConfigs.find(id);
  if (cfg == poolConfigs.end()) {
    platform::log::warning("PoolManager.put config not found! poolId:[" + id + "] key:[" + key + "]");
    return false;
  }
  // Storing an object twice would let two later takers share it.
  if (node->flagInPool) {
    platform::log::warning("PoolManager.put obj is already in pool![" + id + "] key:[" + key + "]");
    return false;
  }
  const int maxCount = cfg->second.maxCount;
  node->unuse();
  PoolStack& stack = stackFor(id, key);
  // The limit applies to each key, not to the whole id: with maxCount 2, two keys can hold 4
  // objects together.
  if (stack.length() < maxCount) {
    node->flagInPool = true;
    stack.push(node);
  } else {
    platform::log::warning("PoolManager.put pool:[" + id + "] key:[" + key + "] is full!");
    node->dispose();
  }
  // Runs for a disposed object too, since it is no longer in use either way; true therefore means
  // accepted, not necessarily stored.
  stack.release();
  return true;
}

// An absent argument matches everything, so a key alone clears that key under every id. Only
// cached objects are disposed of; those in use, the counts and the configurations stay.
void PoolManager::clean(const std::optional<std::string>& poolId, const std::optional<std::string>& poolKey) {
  for (auto& [id, keys] : pools) {
    if (poolId && *poolId != id) continue;
    for (auto& [key, stack] : keys) {
      if (poolKey && *poolKey != key) continue;
      while (auto obj = stack->pop<ReuseImp>()) obj->dispose();
    }
  }
}

void PoolManager::debugInfo() const {
  platform::log::info("\n------ debug PoolManager ------");
  for (const auto& [id, keys] : pools)
    for (const auto& [key, stack] : keys)
      platform::log::info(fmt::format("pool:{0}    key:{1}    cached:{2}    used:{3}", id, key, stack->length(),
                                      stack->referenceCount()));
  platform::log::info("\n------ debug pool class info ------");
}

// Unlike stackFor, a lookup here creates nothing and returns null for an unknown id or key.
const PoolManager::PoolStack* PoolManager::findStack(const std::string& poolId, const std::string& poolKey) const {
  auto it = pools.find(poolId);
  if (it == pools.end()) return nullptr;
  auto k = it->second.find(poolKey);
  return k == it->second.end() ? nullptr : k->second.get();
}
