/*
 * Keeps the lobby's tiles filled with players and shows the details of one of them. OnFixedStep
 * starts a new RefreshCycle whenever the last one has ended, so refreshes do not overlap. A cycle
 * calls Fetch, waits for its callbacks to lower fetchingPlayers, then assigns the candidates in
 * playerList to tiles in one pass and empties the leftover tiles in a second. The players placed
 * are collected in the players list, which DisplayPlayerStatistics reads.
 */
#include "online/online_player_controller.h"

#include <algorithm>

#include "config/remote_settings.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "online/avatar.h"
#include "online/leaderboards.h"
#include "online/statistics.h"

namespace VelController {

using VelModel::VelLeaderboardPlayer;
using VelModel::VelOnlinePlayer;

namespace {

using Candidates = std::vector<std::pair<std::string, VelLeaderboardPlayer>>;

Candidates::iterator FindKey(Candidates& list, const std::string& key) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return entry.first == key; });
}

// A service that lists a player twice, or two built-in profiles that drew the same number:
// the first one stays a candidate and the later one is left out, so every identity is on at
// most one tile.
void AddCandidate(Candidates& list, const VelLeaderboardPlayer& record) {
  if (FindKey(list, record.playerid()) == list.end()) list.emplace_back(record.playerid(), record);
}

}  // namespace

// The built-in profiles have identifiers such as "OFP-1234"; the dash gives them an empty result,
// so no photo is requested for them. An identifier without a dash is returned unchanged.
std::string VelOnlinePlayerController::FacebookIdentifierOf(const VelLeaderboardPlayer& record) {
  const std::string id = record.playerid();
  return id.find('-') != std::string::npos ? std::string() : id;
}

void VelOnlinePlayerController::OnStart() {
  for (const auto& tile : OnlinePlayers)
    if (tile) tile->ResetPlayer();
  CreateOfflinePlayers();
  refreshCycle = StartSequence(RefreshCycle(Self(this), 1.0));
}

void VelOnlinePlayerController::OnFixedStep(float /*dt*/) {
  if (refreshCycle.Running()) return;
  // Reached once for each cycle that stopped, whether it filled tiles or left early with no
  // candidates.
  ++refreshesEnded;
  refreshCycle = StartSequence(RefreshCycle(Self(this), 5.0));
}

void VelOnlinePlayerController::CreateOfflinePlayers() {
  if (!offlinePlayers.empty()) return;
  const int wanted = VelModel::VelRemoteSettings::OfflinePlayers();
  const VelModel::VelAvatar* avatars = VelModel::VelAvatar::Instance();
  const int avatarCount = avatars ? avatars->Count() : 0;
  const std::string localName = VelModel::VelPlayerPreferences::Name();
  while (static_cast<int>(offlinePlayers.size()) < wanted) {
    // The upper bound is excluded, so the number has four digits, 1000 to 9999. Numbers may repeat
    // between profiles; AddCandidate sorts that out later.
    int n = engine::Random::Range(1000, 10000);
    // No profile may carry the local player's name: if that is "Guest4321", a draw of 4321 becomes
    // 4322.
    if ("Guest" + std::to_string(n) == localName) ++n;
    VelLeaderboardPlayer profile;
    profile.SetPlayername("Guest" + std::to_string(n));
    profile.SetPlayerid("OFP-" + std::to_string(n));
    // Gives -1, the placeholder picture, up to the last avatar. Without a registry the count is 0
    // and -1 is the only result.
    const int avatar = engine::Random::Range(-1, avatarCount);
    const int level = engine::Random::Range(1, 7);
    // Integer division rounds down to a multiple of 5: 873 becomes 870.
    const int coins = engine::Random::Range(870, 12540) / 5 * 5;
    profile.SetFields(wire::Map{{std::string(VelLeaderboardPlayer::KeyAvatar), avatar},
                                {std::string(VelLeaderboardPlayer::KeyLevel), level},
                                {std::string(VelLeaderboardPlayer::KeyCoins), coins},
                                {std::string(VelLeaderboardPlayer::KeyStatistics),
                                 VelModel::VelStatistics::RandomStatisticsForLevel(level)}});
    offlinePlayers.push_back(std::move(profile));
  }
}

void VelOnlinePlayerController::Fetch() {
  // Raised before the request goes out, so that a callback running inside the call can lower it
  // and the waiting cycle does not hang.
  fetchingPlayers = true;
  Self self(this);
  VelLeaderboards::Shared().FetchPlayers(
      VelLeaderboards::Timestamp::AllTime,
      [self](const std::vector<online::ScoreRecord>& records) {
        // The answer may come after the controller is gone.
        if (!self) return;
        engine::Log::Warning("ListPlayers: player count = " + std::to_string(records.size()));
        self->playerList.clear();
        const std::string local = VelLeaderboards::Shared().GetUserIdentifier();
        for (const online::ScoreRecord& record : records)
          if (record.playerid() != local)
            AddCandidate(self->playerList, VelLeaderboardPlayer(record));
        if (!self->offlinePlayers.empty()) {
          std::vector<VelLeaderboardPlayer> copy = self->offlinePlayers;
          // Tops the list up to one candidate per tile: with five tiles and three listed players,
          // two profiles are drawn. Drawing from a copy uses each profile at most once and ends
          // the loop even when AddCandidate rejects a duplicate.
          while (!copy.empty() && self->playerList.size() < self->OnlinePlayers.size()) {
            const int at = engine::Random::Range(0, static_cast<int>(copy.size()));
            AddCandidate(self->playerList, copy[static_cast<std::size_t>(at)]);
            copy.erase(copy.begin() + at);
          }
        }
        self->fetchingPlayers = false;
      },
      // A failed list ends the refresh as an empty answer would: the tiles keep what they show
      // and the next refresh comes five seconds later.
      [self] {
        if (!self) return;
        self->playerList.clear();
        self->fetchingPlayers = false;
      });
}

engine::Sequence VelOnlinePlayerController::RefreshCycle(Self self, double delay) {
  if (delay > 0) co_await engine::WaitSeconds{delay};
  self->Fetch();
  while (self && self->fetchingPlayers) co_await engine::NextFrame{};
  // With no candidates the cycle ends before players is cleared, so both the tiles and the detail
  // panel keep the previous refresh.
  if (!self || self->playerList.empty()) co_return;

  self->players.clear();
  if (const auto local = FindKey(self->playerList, VelLeaderboards::Shared().GetUserIdentifier());
      local != self->playerList.end())
    self->playerList.erase(local);

  // First pass: a tile keeps its player while that player is still a candidate, otherwise it gets
  // a random free one. With tiles showing A, B and nobody and candidates B, C and D, the first
  // tile takes C or D, the second keeps B and the third gets the one left over.
  for (std::size_t i = 0; i < self->OnlinePlayers.size(); ++i) {
    engine::Ref<VelOnlinePlayer> tile = self->OnlinePlayers[i];
    if (!tile) continue;
    if (self->playerList.empty()) {
      // Only the identifier is cleared. The name stays, which tells the second pass that the tile
      // still shows someone.
      tile->SetPlayerIdentifier("");
      continue;
    }
    auto found = tile->PlayerIdentifier().empty()
                     ? self->playerList.end()
                     : FindKey(self->playerList, tile->PlayerIdentifier());
    if (found == self->playerList.end()) {
      // A player still shown on a later tile stays there: only the others may come here.
      const std::vector<std::size_t> free = self->FreeCandidates(i);
      if (free.empty()) {
        tile->SetPlayerIdentifier("");  // emptied below, with a flip if it showed someone
        continue;
      }
      co_await VelOnlinePlayer::FlipIn(tile);
      // Each flip lasts several frames, in which the controller or the tile can disappear. The
      // positions in free stay valid meanwhile, since only this cycle and its own fetch change
      // playerList.
      if (!self || !tile) co_return;
      const int count = static_cast<int>(free.size());
      const std::size_t position =
          free[count < 2 ? 0 : static_cast<std::size_t>(engine::Random::Range(0, count))];
      const VelLeaderboardPlayer& record = self->playerList[position].second;
      tile->SetName(record.playername());
      // The identifier goes in before the avatar, so the picture update made by SetAvatarIndex
      // sees both new values and replaces any photo request started here.
      tile->SetFacebookIdentifier(FacebookIdentifierOf(record));
      tile->SetAvatarIndex(record.avatar());
      tile->SetLevel(record.level());
      tile->SetPlayerIdentifier(record.playerid());
      co_await VelOnlinePlayer::FlipOut(tile);
      if (!self || !tile) co_return;
      found = FindKey(self->playerList, tile->PlayerIdentifier());
    }
    // Copied before the erase, which invalidates the iterator. Taking the candidate off the list
    // keeps later tiles from picking the same player.
    self->players.push_back(found->second);
    self->playerList.erase(found);
  }
  // The players now on tiles go back on the list: the tiles showing them are kept below.
  for (const VelLeaderboardPlayer& record : self->players) AddCandidate(self->playerList, record);

  // Second pass: tiles whose player is on the list stay untouched and the others are emptied, with
  // a flip only if they still have a name.
  for (std::size_t i = 0; i < self->OnlinePlayers.size(); ++i) {
    engine::Ref<VelOnlinePlayer> tile = self->OnlinePlayers[i];
    if (!tile) continue;
    if (!tile->PlayerIdentifier().empty() &&
        FindKey(self->playerList, tile->PlayerIdentifier()) != self->playerList.end())
      continue;
    if (!tile->Name().empty()) {
      co_await VelOnlinePlayer::FlipIn(tile);
      if (!self || !tile) co_return;
      tile->ResetPlayer();
      co_await VelOnlinePlayer::FlipOut(tile);
      if (!self || !tile) co_return;
    } else {
      tile->ResetPlayer();
    }
  }
}

// Looks only at later tiles, because the players of earlier ones have already left playerList. If
// the list is B, C, D and a later tile shows B, the result is positions 1 and 2.
std::vector<std::size_t> VelOnlinePlayerController::FreeCandidates(std::size_t tile) const {
  std::vector<std::size_t> free;
  for (std::size_t at = 0; at < playerList.size(); ++at) {
    bool shownElsewhere = false;
    for (std::size_t other = tile + 1; other < OnlinePlayers.size() && !shownElsewhere; ++other)
      shownElsewhere =
          OnlinePlayers[other] && OnlinePlayers[other]->PlayerIdentifier() == playerList[at].first;
    if (!shownElsewhere) free.push_back(at);
  }
  return free;
}

void VelOnlinePlayerController::DisplayPlayerStatistics(int playerIndex) {
  // During a refresh the players list is rebuilt tile by tile, so a position valid a moment ago
  // may not exist yet; the panel then stays as it is.
  if (playerIndex < 0 || playerIndex >= static_cast<int>(players.size())) return;
  const VelLeaderboardPlayer& record = players[static_cast<std::size_t>(playerIndex)];
  if (PlayerProfile) {
    PlayerProfile->SetFacebookIdentifier(FacebookIdentifierOf(record));
    PlayerProfile->SetAvatarIndex(record.avatar());
  }
  if (PlayerName) PlayerName->SetText(record.playername());
  if (PlayerLevel) PlayerLevel->SetText(std::to_string(record.level()));
  if (PlayerChips) PlayerChips->SetText(VelModel::FormatN0(record.coins()));
  const std::vector<VelModel::VelStatisticData> parsed =
      VelModel::VelStatistics::Parse(record.statistics());
  for (std::size_t i = 0; i < StatisticViews.size(); ++i) {
    VelModel::VelStatisticView* view = StatisticViews[i].Get();
    if (!view) continue;
    // Views beyond the parsed records are hidden: five views and three records leave the last two
    // off.
    const bool shown = i < parsed.size();
    view->SetIsActive(shown);
    if (shown) view->SetStatistic(parsed[i]);
  }
}

}  // namespace VelController
