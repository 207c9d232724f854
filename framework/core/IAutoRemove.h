// Items that ask their container to take them out at its next walk (live monsters, bullets,
// drop items set the flag instead of removing themselves mid-frame).
#pragma once

class IAutoRemove {
 public:
  virtual ~IAutoRemove() = default;
  virtual bool autoRemove() const = 0;
  virtual void setAutoRemove(bool value) = 0;
};
