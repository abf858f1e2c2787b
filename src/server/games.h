// The games the service serves: each with a name and its public and private keys, kept in
// the operator's games file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "server/expected.h"

namespace server {

struct Game {
  std::string name;
  std::string publicKey;
  std::string privateKey;
};

class GameRegistry {
 public:
  GameRegistry() = default;
  explicit GameRegistry(std::vector<Game> games) : games_(std::move(games)) {}

  // Reads {"games":[{"name":..,"public_key":..,"private_key":..}]}. Keys must be 32 hex
  // digits and public keys unique; a failure says which rule a file breaks.
  static Expected<GameRegistry> Load(const std::filesystem::path& file);
  // Writes the file readable by its owner only.
  Expected<> Save(const std::filesystem::path& file) const;

  const Game* FindByPublicKey(std::string_view publicKey) const;
  const Game* FindByName(std::string_view name) const;
  const std::vector<Game>& games() const { return games_; }
  void Add(Game game) { games_.push_back(std::move(game)); }

 private:
  std::vector<Game> games_;
};

// 32 lowercase hexadecimal digits from the system's cryptographic generator.
std::string GenerateKey();
bool IsKey(std::string_view text);

}  // namespace server
