// Base of every object kept by PoolManager. The pool calls init when it makes the object, unuse
// when it is returned, reuse when it is handed out again and dispose when it is dropped for good.
#pragma once

#include <optional>
#include <string>

class ReuseImp {
 public:
  virtual ~ReuseImp() = default;

  // Set by PoolManager when it makes the object.
  std::optional<std::string> poolId;
  std::optional<std::string> poolKey;
  // True while the object waits in its pool.
  bool flagInPool = false;
  bool isDisposed = false;

  virtual void init() = 0;
  virtual void reuse() = 0;
  virtual void unuse() = 0;
  // Overrides call this last.
  virtual void dispose() { isDisposed = true; }
};
