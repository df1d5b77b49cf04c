// The cloud database as the game uses it: read one child of a node, with the signed-in player's token.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/answers.h"
#include "platform/online/web.h"

namespace cloud {

// A failed read carries an error; otherwise the child exists or not, with its value.
struct ChildRead {
  std::optional<std::string> error;
  bool exists = false;
  nlohmann::json value;
};

class Database {
 public:
  virtual ~Database() = default;
  virtual engine::Future<ChildRead> readChild(const std::string& node, const std::string& key) = 0;
};

// The REST form: GET {root}/{node}/{key}.json with the bearer token; the answer is the child's value
// as JSON, null when there is none.
class RestDatabase final : public Database {
 public:
  RestDatabase(std::shared_ptr<engine::AnswerQueue> answers, online::Web& web, std::function<std::string()> token)
      : answers_(std::move(answers)), web_(web), token_(std::move(token)) {}
  // The REST root once known; nothing: the service is off and every read fails.
  void configure(std::optional<std::string> root) { root_ = std::move(root); }

  engine::Future<ChildRead> readChild(const std::string& node, const std::string& key) override;

 private:
  std::shared_ptr<engine::AnswerQueue> answers_;
  online::Web& web_;
  std::function<std::string()> token_;
  std::optional<std::string> root_;
};

// A node or key that can go into the address as it is: letters, digits, '-' and '_'.
bool isPlainKey(const std::string& key);

}  // namespace cloud

namespace cloud {

// The process's cloud database client: installed at start-up (and by tests), none until then.
inline std::atomic<Database*>& installedDatabase() {
  static std::atomic<Database*> db{nullptr};
  return db;
}
inline Database* instance() { return installedDatabase().load(); }
inline void install(Database* db) { installedDatabase().store(db); }

}  // namespace cloud
