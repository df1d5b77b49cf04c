// Writing the player record as its exact one-line JSON text, and reading such texts strictly.
#include "profile/user.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

namespace profile {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads the fields of one JSON object; the first problem met is kept in `error`, naming the
// field by its path in the record (e.g. planetDTO[0].levelDTOs[2].score).
class FieldReader {
 public:
  // Both references are kept, not copied, so the object and the error string must outlive the
  // reader. Readers for nested planets and levels are given the same string, which is how a
  // failure deep inside stops the outer ones too.
  FieldReader(const json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  // `out` is written only once the value has passed its checks, so a missing key or a failure
  // leaves the caller's default. A number written as 5.0 is held as floating point and is refused.
  void integer(const char* key, std::int32_t& out) {
    const json* value = find(key);
    if (value == nullptr) return;
    if (!value->is_number_integer()) return fail(key, "is not an integer");
    // The library holds non-negative numbers as unsigned, so they are compared before any signed
    // conversion: 2147483648 is refused here, and 18446744073709551615 cannot wrap round to -1 and
    // slip through.
    if (value->is_number_unsigned()) {
      const auto number = value->get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return fail(key, "is outside 32 bits");
      }
      out = static_cast<std::int32_t>(number);
      return;
    }
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
      return fail(key, "is outside 32 bits");
    }
    out = static_cast<std::int32_t>(number);
  }

  void text(const char* key, std::string& out) {
    const json* value = find(key);
    if (value == nullptr) return;
    if (!value->is_string()) return fail(key, "is not a text");
    out = value->get<std::string>();
  }

  void boolean(const char* key, bool& out) {
    const json* value = find(key);
    if (value == nullptr) return;
    if (!value->is_boolean()) return fail(key, "is not true or false");
    out = value->get<bool>();
  }

  // The array under `key`, or nullptr when it is missing or not an array of objects.
  const json* objectList(const char* key) {
    const json* value = find(key);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
      fail(key, "is not a list");
      return nullptr;
    }
    // Entries are checked before any is read, because `find` on a non-object just reports nothing
    // found: a stray 7 in the list would pass as a level of defaults.
    for (const json& item : *value) {
      if (!item.is_object()) {
        fail(key, "holds an entry that is not an object");
        return nullptr;
      }
    }
    return value;
  }

  std::string childPath(const char* key, std::size_t index) const {
    return fieldPath(key) + "[" + std::to_string(index) + "]";
  }

 private:
  // Once an error is set this returns nullptr, so later reads do nothing and `fail` cannot
  // overwrite the first message. A key holding null does count as present, and then fails the
  // caller's kind check. The pointer leads into the parsed document.
  const json* find(const char* key) const {
    if (!error_.empty()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string fieldPath(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }
  void fail(const char* key, const char* problem) { error_ = "record: \"" + fieldPath(key) + "\" " + problem; }

  const json& object_;
  std::string path_;
  std::string& error_;
};

// The parser's own words without what it quotes of the text ("last read: '...'" and on): a damaged
// record may hold an e-mail address or a token, and the message goes to the log.
std::string parserMessage(std::string_view what) {
  // Without that marker `find` gives npos, and `substr` then keeps the whole message.
  const std::size_t quoted = what.find("; last read:");
  return std::string(what.substr(0, quoted));
}

// Builds the document as json::parse does, but keeps the parser's complaint instead of throwing
// it: a record that does not parse is an error to report, never an exception to catch (builds
// without exception handling, the web's, would stop there).
class RecordParser : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The `false` turns off throwing in the base class, whose `parse_error` then only marks the
  // failure and returns false.
  explicit RecordParser(json& into) : json_sax_dom_parser(into, false) {}
  // A template because the parser reports different exception types: a syntax fault arrives as
  // `parse_error`, a number too large for a double, such as 1e999, as `out_of_range`.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    if constexpr (std::is_same_v<Exception, json::parse_error>) {
      complaint = "record: not JSON at byte " + std::to_string(position) + ": " + parserMessage(e.what());
    } else {
      complaint = "record: not JSON: " + parserMessage(e.what());
    }
    return json_sax_dom_parser::parse_error(position, token, e);
  }
  std::optional<std::string> complaint;
};

LevelDTO readLevel(const json& object, std::string path, std::string& error) {
  LevelDTO level;
  FieldReader reader(object, std::move(path), error);
  reader.integer("score", level.score);
  reader.integer("levelNumber", level.levelNumber);
  reader.integer("cantStar", level.cantStar);
  return level;
}

Planets readPlanet(const json& object, std::string path, std::string& error) {
  Planets planet;
  FieldReader reader(object, std::move(path), error);
  reader.integer("planetNumber", planet.planetNumber);
  if (const json* levels = reader.objectList("levelDTOs")) {
    // After a failure the half-read level is still appended, but the loop ends and `parseUser`
    // discards the whole record.
    for (std::size_t i = 0; i < levels->size() && error.empty(); ++i) {
      planet.levelDTOs.push_back(readLevel((*levels)[i], reader.childPath("levelDTOs", i), error));
    }
  }
  reader.boolean("hasFinished", planet.hasFinished);
  return planet;
}

// `ordered_json` keeps keys in the order they are assigned, where plain `json` would sort them, so
// the order of these statements is part of the stored format.
ordered_json levelJson(const LevelDTO& level) {
  ordered_json out = ordered_json::object();
  out["score"] = level.score;
  out["levelNumber"] = level.levelNumber;
  out["cantStar"] = level.cantStar;
  return out;
}

ordered_json planetJson(const Planets& planet) {
  ordered_json out = ordered_json::object();
  out["planetNumber"] = planet.planetNumber;
  // Starting from an explicit array makes a planet without levels write [] and not null, which
  // `objectList` would refuse on reading.
  ordered_json levels = ordered_json::array();
  for (const LevelDTO& level : planet.levelDTOs) levels.push_back(levelJson(level));
  out["levelDTOs"] = std::move(levels);
  out["hasFinished"] = planet.hasFinished;
  return out;
}

}  // namespace

std::string User::ToString() const { return name + ", " + email + ", "; }

std::string toJson(const User& user) {
  ordered_json out = ordered_json::object();
  out["id"] = user.id;
  out["lifes"] = user.lifes;
  out["name"] = user.name;
  out["lastName"] = user.lastName;
  out["points"] = user.points;
  out["patternPlanet"] = user.patternPlanet;
  out["email"] = user.email;
  ordered_json planets = ordered_json::array();
  for (const Planets& planet : user.planetDTO) planets.push_back(planetJson(planet));
  out["planetDTO"] = std::move(planets);
  out["pictureURL"] = user.pictureURL;
  return out.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Only zero length counts: a single blank goes on to the parser and is reported as not JSON.
bool isNoRecordText(std::string_view text) { return text.empty(); }

platform::Result<User> parseUser(std::string_view text) {
  if (isNoRecordText(text)) return platform::Error{"record: no record (the text is empty)"};
  json document;
  RecordParser parser(document);
  // Text left over after the closing brace is an error too. When a key is repeated, its last value
  // wins.
  if (!json::sax_parse(text.begin(), text.end(), &parser) || parser.complaint) {
    return platform::Error{parser.complaint ? *parser.complaint : std::string("record: not JSON")};
  }
  // Texts such as [] or null are valid JSON and get this far.
  if (!document.is_object()) return platform::Error{"record: the text is not a JSON object"};

  User user;
  std::string error;
  FieldReader reader(document, "", error);
  reader.text("id", user.id);
  reader.integer("lifes", user.lifes);
  reader.text("name", user.name);
  reader.text("lastName", user.lastName);
  reader.integer("points", user.points);
  reader.integer("patternPlanet", user.patternPlanet);
  reader.text("email", user.email);
  if (const json* planets = reader.objectList("planetDTO")) {
    for (std::size_t i = 0; i < planets->size() && error.empty(); ++i) {
      user.planetDTO.push_back(readPlanet((*planets)[i], reader.childPath("planetDTO", i), error));
    }
  }
  reader.text("pictureURL", user.pictureURL);
  // One check at the end is enough, since every read after the first failure does nothing. The
  // partly filled `user` is never returned.
  if (!error.empty()) return platform::Error{error};
  return user;
}

User firstRecord(std::string id) {
  User user;
  user.id = std::move(id);
  user.lifes = 5;
  Planets planet;
  planet.planetNumber = 0;
  // A default level already has number 0, matching its position in the list, and score and stars
  // of 0, meaning not yet won.
  planet.levelDTOs.push_back(LevelDTO{});
  planet.hasFinished = false;
  user.planetDTO.push_back(std::move(planet));
  return user;
}

}  // namespace profile
