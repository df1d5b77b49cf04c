// The cloud database as the game uses it: read one child of a node, with the signed-in player's token.
#pragma once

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
  // It keeps the web client it reads through; `token` gives the signed-in player's token.
  RestDatabase(std::shared_ptr<engine::AnswerQueue> answers, std::shared_ptr<online::Web> web,
               std::function<std::string()> token)
      : answers_(std::move(answers)), web_(std::move(web)), token_(std::move(token)) {}
  // The REST root once known; nothing: the service is off and every read fails.
  void configure(std::optional<std::string> root) { root_ = std::move(root); }

  engine::Future<ChildRead> readChild(const std::string& node, const std::string& key) override;

 private:
  std::shared_ptr<engine::AnswerQueue> answers_;
  std::shared_ptr<online::Web> web_;
  std::function<std::string()> token_;
  std::optional<std::string> root_;
};

}  // namespace cloud

namespace cloud {

// The run's cloud database client (online::Clients), or none.
std::shared_ptr<Database> instance();

}  // namespace cloud
