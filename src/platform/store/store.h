// The durable key-value store of 32-bit integers and texts that outlives scenes and runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/store/key.h"

namespace platform {

// What a key holds: nothing, an integer, a text, or a value of a kind this store never writes.
enum class StoredKind { None, Int, Text, Other };

// Several writes that belong together: a store commits them all in one transaction or none.
class WriteBatch {
 public:
  struct Write {
    std::string key;
    std::variant<std::int32_t, std::string> value;
  };

  WriteBatch& set(const Key<std::int32_t>& key, std::int32_t value) { return setInt(key.name, value); }
  WriteBatch& set(const Key<std::string>& key, std::string_view value) { return setText(key.name, value); }
  WriteBatch& setInt(std::string_view key, std::int32_t value) {
    writes_.push_back(Write{std::string(key), value});
    return *this;
  }
  WriteBatch& setText(std::string_view key, std::string_view value) {
    writes_.push_back(Write{std::string(key), std::string(value)});
    return *this;
  }
  const std::vector<Write>& writes() const { return writes_; }
  bool empty() const { return writes_.empty(); }

 private:
  std::vector<Write> writes_;
};

// What an update did: its writes landed, it had nothing to write, or nothing of it was stored.
enum class UpdateOutcome { Stored, Unchanged, Failed };

// A read of an absent key, or of a key that holds the other kind, gives the caller's default.
// Each write, each batch and each update is its own durable transaction; it fails (and logs why)
// only when nothing of it is stored. A write that the file system reported as failed but that did
// reach the file counts as stored: the store reads back what it holds before it answers.
//
// Several copies of the game may share one store. Every change the game makes is an update: it is
// worked out from what is stored at that moment, inside the store's write lock, so that no other
// copy's write can come between what it read and what it writes.
// The game reads and writes through typed keys (get, set, has); the named operations serve callers
// whose keys are only known at run time (the script runner) and the implementations.
class KeyValueStore {
 public:
  // Called inside the write lock: reads through `now` see what is stored at this moment, and the
  // writes added to `batch` land together when it returns (none, when it adds none). It must not
  // write through the store itself.
  using Change = std::function<void(const KeyValueStore& now, WriteBatch& batch)>;

  virtual ~KeyValueStore() = default;
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
  virtual std::string getText(std::string_view key, std::string_view fallback) const = 0;
  // A read that fails gives None (and logs why).
  virtual StoredKind kindOf(std::string_view key) const = 0;
  // Runs `change` on what is stored now and commits its writes, in order, all or none.
  virtual UpdateOutcome update(const Change& change) = 0;

  // Every write of `batch` lands, in order, or none does. An empty batch succeeds at once.
  bool commit(const WriteBatch& batch) {
    if (batch.empty()) return true;
    return update([&batch](const KeyValueStore&, WriteBatch& out) { out = batch; }) != UpdateOutcome::Failed;
  }
  bool setInt(std::string_view key, std::int32_t value) { return commit(WriteBatch().setInt(key, value)); }
  bool setText(std::string_view key, std::string_view value) { return commit(WriteBatch().setText(key, value)); }

  // True when anything is stored under `key`, of any kind.
  bool has(std::string_view key) const { return kindOf(key) != StoredKind::None; }

  std::int32_t get(const Key<std::int32_t>& key) const { return getInt(key.name, key.fallback); }
  std::string get(const Key<std::string>& key) const { return getText(key.name, key.fallback); }
  bool set(const Key<std::int32_t>& key, std::int32_t value) { return setInt(key.name, value); }
  bool set(const Key<std::string>& key, std::string_view value) { return setText(key.name, value); }
  // True when `key` holds a value of its own kind, that is when get(key) reads a stored value.
  template <typename T>
  bool has(const Key<T>& key) const {
    return kindOf(key.name) == (std::is_same_v<T, std::int32_t> ? StoredKind::Int : StoredKind::Text);
  }
};

}  // namespace platform
