#!/usr/bin/env bash
# Online on one machine: starts a local orvanta-leaderboard on SQLite, seeds it with a few
# players on the first run, and starts the game pointed at it, so that the lobby shows real
# players, records are saved and the tuning values come from the service. The game's keys are
# made on the first run and kept (with the scores) in the folder below.
#
#   scripts/online_local.sh [game options...]
#
# ORVANTA_BUILD (default build/release), ORVANTA_LOCAL_ONLINE (default
# ~/.local/share/orvanta-local-online) and ORVANTA_LOCAL_PORT (default 8787) change where.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORVANTA_BUILD:-build/release}
dir=${ORVANTA_LOCAL_ONLINE:-$HOME/.local/share/orvanta-local-online}
port=${ORVANTA_LOCAL_PORT:-8787}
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
export ORVANTA_LEADERBOARD_URL="http://127.0.0.1:$port"
ORVANTA_LEADERBOARD_PUBLIC_KEY=$(key public_key)
ORVANTA_LEADERBOARD_PRIVATE_KEY=$(key private_key)
export ORVANTA_LEADERBOARD_PUBLIC_KEY ORVANTA_LEADERBOARD_PRIVATE_KEY

[ -f "$dir/remote-config.json" ] ||
  echo '{"OfflinePlayers": 6, "VideoAdReward": 500, "LevelProgressReward": 1000}' >"$dir/remote-config.json"

rm -f "$dir/ready"
"$server" --listen "127.0.0.1:$port" --games "$dir/games.json" --db "$dir/scores.sqlite" \
  --remote-config "$dir/remote-config.json" --ready-file "$dir/ready" --log-file "$dir/service.log" \
  --quiet 2>>"$dir/service.log" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$dir/ready" ] && break; sleep 0.1; done
[ -s "$dir/ready" ] || { echo "orvanta-leaderboard did not start; see $dir/service.log" >&2; exit 1; }

# Seeded players: each a game of its own (its own data folder) that opens once headless with
# a name, a level and an avatar, and so saves its record as a new player would.
seed() {
  local name=$1 level=$2 xp=$3 avatar=$4 home="$dir/players/$1"
  mkdir -p "$home/data" "$home/cache"
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" "$game" --headless --frames 2 >/dev/null 2>&1
  sqlite3 "$home/data/orvanta/preferences.db" \
    "INSERT OR REPLACE INTO store(key, value) VALUES ('playerName', '$name'), ('level', $level),
       ('xp', $xp), ('avatar', $avatar), ('displaylogin', 0);"
  # Headless frames run faster than the network: enough of them for the record's round trips.
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" "$game" --headless --frames 200000 >/dev/null 2>&1
}
if [ ! -f "$dir/seeded" ]; then
  echo "Seeding the local leaderboard with a few players..."
  seed Marta 7 5200 3 && seed Oskar 4 1900 1 && seed Nadia 9 9100 5 && seed Ruben 2 400 6 && seed Leila 5 2600 0
  touch "$dir/seeded"
fi

echo "Local leaderboard at $ORVANTA_LEADERBOARD_URL (data in $dir)"
"$game" "$@"
