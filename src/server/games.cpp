/*
 * Loads the operator's games from JSON, looks them up and writes them back. Load applies the key
 * and uniqueness checks, while Add appends whatever it is given. Both lookups scan the list in
 * order and return pointers into its vector, so a later Add may leave those pointers dangling.
 */
#include "server/games.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace server {

bool IsKey(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string GenerateKey() {
  unsigned char bytes[16];
  // On failure the result is an empty string, which IsKey rejects for its length.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3f becomes "3f", so 16 bytes give 32 digits.
    key += kHex[b >> 4];
    key += kHex[b & 0xf];
  }
  return key;
}

Expected<GameRegistry> GameRegistry::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{.text = "cannot read games file " + file.string()};
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is tested first below.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("games") ||
      !json["games"].is_array())
    return Failure{.text = "games file " + file.string() + " is not {\"games\":[...]}"};
  GameRegistry registry;
  for (const auto& entry : json["games"]) {
    // A missing member reads as null, which is not a string. The object test comes first because
    // value() throws on other types.
    if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string() ||
        !entry.value("public_key", nlohmann::json()).is_string() ||
        !entry.value("private_key", nlohmann::json()).is_string())
      return Failure{.text = "every game needs \"name\", \"public_key\" and \"private_key\" texts"};
    Game game{entry["name"], entry["public_key"], entry["private_key"]};
    if (game.name.empty() || !IsKey(game.publicKey) || !IsKey(game.privateKey))
      return Failure{.text = "game \"" + game.name + "\": keys must be 32 hexadecimal digits"};
    if (registry.FindByPublicKey(game.publicKey) || registry.FindByName(game.name))
      return Failure{.text = "game \"" + game.name + "\": name and public key must be unique"};
    registry.Add(std::move(game));
  }
  return registry;
}

Expected<> GameRegistry::Save(const std::filesystem::path& file) const {
  nlohmann::ordered_json json;
  json["games"] = nlohmann::ordered_json::array();
  for (const Game& g : games_)
    json["games"].push_back(
        {{"name", g.name}, {"public_key", g.publicKey}, {"private_key", g.privateKey}});
  // The file is written beside its target and then renamed over it, so a failed write leaves the
  // old games in place.
  const std::filesystem::path temporary = file.string() + ".new";
  {
    // A newly created file gets no group or other permissions from the start. The mask belongs to
    // the whole process, so it is put back at once.
    const mode_t old = ::umask(077);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    ::umask(old);
    if (!out) return Failure{.text = "cannot write " + temporary.string()};
    out << json.dump(2) << '\n';
    // Flushing brings out buffered write errors, such as a full disk, before the rename.
    if (!out.flush()) return Failure{.text = "cannot write " + temporary.string()};
  }
  std::error_code ec;
  // The mask shapes only new files; a leftover temporary file keeps its old mode until here.
  std::filesystem::permissions(
      temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::filesystem::rename(temporary, file, ec);
  if (ec) return Failure{.text = "cannot replace " + file.string() + ": " + ec.message()};
  return {};
}

const Game* GameRegistry::FindByPublicKey(std::string_view publicKey) const {
  for (const Game& g : games_)
    if (g.publicKey == publicKey) return &g;
  return nullptr;
}

const Game* GameRegistry::FindByName(std::string_view name) const {
  for (const Game& g : games_)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace server
