#!/usr/bin/env bash
# Online on one machine: starts a local orvanta-leaderboard on SQLite, seeds it with a few
# players on the first run, and starts the game pointed at it, so that the lobby shows real
# players, records are saved and the tuning values come from the service. The game's keys are
# made on the first run and kept (with the scores) in the folder below.
#
#   scripts/online_local.sh [--seed-only | game options...]
#
# --seed-only seeds the players (when not done yet) and stops the service again, without the game.
# ORVANTA_BUILD (default build/release), ORVANTA_LOCAL_ONLINE (default
# ~/.local/share/orvanta-local-online) and ORVANTA_LOCAL_PORT (default 8787; 0: any free port)
# change where.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORVANTA_BUILD:-build/release}
dir=${ORVANTA_LOCAL_ONLINE:-$HOME/.local/share/orvanta-local-online}
port=${ORVANTA_LOCAL_PORT:-8787}
seed_only=false
if [ "${1:-}" = --seed-only ]; then
  seed_only=true
  shift
fi
game="$build/src/app/orvanta"
server="$build/src/server/orvanta-leaderboard"

if [ ! -x "$game" ] || [ ! -x "$server" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null
  cmake --build "$build" --target orvanta orvanta-leaderboard
fi
mkdir -p "$dir"
chmod 700 "$dir"

# The game's keys: made once, kept in the games file (mode 0600).
if [ ! -f "$dir/games.json" ]; then
  "$server" --games "$dir/games.json" --new-game orvanta >/dev/null
fi
key() { grep -o "\"$1\" *: *\"[0-9a-f]*\"" "$dir/games.json" | head -1 | sed 's/.*"\([0-9a-f]*\)"$/\1/'; }
ORVANTA_LEADERBOARD_PUBLIC_KEY=$(key public_key)
ORVANTA_LEADERBOARD_PRIVATE_KEY=$(key private_key)
export ORVANTA_LEADERBOARD_PUBLIC_KEY ORVANTA_LEADERBOARD_PRIVATE_KEY

[ -f "$dir/remote-config.json" ] ||
  echo '{"OfflinePlayers": 6, "VideoAdReward": 500, "LevelProgressReward": 1000}' >"$dir/remote-config.json"

rm -f "$dir/ready"
# Every player of this machine reaches the service from one address: no per-address rate limit.
"$server" --listen "127.0.0.1:$port" --games "$dir/games.json" --db "$dir/scores.sqlite" \
  --remote-config "$dir/remote-config.json" --ready-file "$dir/ready" --log-file "$dir/service.log" \
  --rate-limit 0 --quiet 2>>"$dir/service.log" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$dir/ready" ] && break; sleep 0.1; done
[ -s "$dir/ready" ] || { echo "orvanta-leaderboard did not start; see $dir/service.log" >&2; exit 1; }
export ORVANTA_LEADERBOARD_URL="http://127.0.0.1:$(cat "$dir/ready")"

# Seeded players: each a player of their own (an own data folder) with a name and an avatar, who
# plays real hands through the autoplay against this service (--as-player saves the record as the
# game does), so that the lobby's records, levels, chips and per-city statistics are what those
# hands left. A player seeded once is left alone on later runs.
seed() {
  local name=$1 avatar=$2 home="$dir/players/$1" table
  shift 2
  [ -f "$home/seeded" ] && return 0
  mkdir -p "$home/data" "$home/cache"
  # The player's store made offline, then the name and avatar the profile editor would save.
  env -u ORVANTA_LEADERBOARD_URL XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    "$game" --headless --frames 1 >/dev/null 2>&1
  sqlite3 "$home/data/orvanta/preferences.db" \
    "INSERT OR REPLACE INTO store(key, value) VALUES ('playerName', '$name'), ('avatar', $avatar),
       ('displaylogin', 0), ('guest', 1);"
  for table in "$@"; do  # CITY:HANDS
    if ! XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
      "$game" --autoplay "${table#*:}" --as-player --city "${table%:*}" >>"$dir/seeding.log" 2>&1; then
      echo "Seeding $name failed; see $dir/seeding.log" >&2
      return 1
    fi
  done
  touch "$home/seeded"
}
if [ ! -f "$dir/seeded" ]; then
  echo "Seeding the local leaderboard with a few players (their hands in $dir/seeding.log)..."
  seed Marta 3 LasVegas:120 Singapore:60
  seed Oskar 1 LasVegas:50
  seed Nadia 5 Singapore:150 LasVegas:60
  seed Ruben 6 LasVegas:10
  seed Leila 0 LasVegas:30 Singapore:40
  touch "$dir/seeded"
fi

$seed_only && exit 0
echo "Local leaderboard at $ORVANTA_LEADERBOARD_URL (data in $dir)"
"$game" "$@"
