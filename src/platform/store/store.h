// The durable key-value store of 32-bit integers and texts that outlives scenes and runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A read of an absent key, or of a key that holds the other kind, gives the caller's default.
// Each write is its own durable transaction; it returns false (and logs why) when it failed.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
  virtual std::string getText(std::string_view key, std::string_view fallback) const = 0;
  virtual bool setInt(std::string_view key, std::int32_t value) = 0;
  virtual bool setText(std::string_view key, std::string_view value) = 0;
  virtual bool has(std::string_view key) const = 0;
};

}  // namespace platform
