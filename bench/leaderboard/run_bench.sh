#!/usr/bin/env bash
# Load benchmark of orvanta-leaderboard on loopback: seeds 100,000 records, then measures
# saves per second and lobby lists per second (100 records of the 100,000) with latency
# percentiles, on SQLite and, when ORVANTA_TEST_PG_URL is set (tests/server/with_postgres.sh
# sets it), on PostgreSQL.
#
#   bench/leaderboard/run_bench.sh BUILD_DIR [SECONDS] [CONNECTIONS]
#   tests/server/with_postgres.sh bench/leaderboard/run_bench.sh BUILD_DIR
set -euo pipefail
BUILD="${1:?usage: run_bench.sh BUILD_DIR [SECONDS] [CONNECTIONS]}"
SECONDS_EACH="${2:-10}"
CONNECTIONS="${3:-32}"
SERVICE="$BUILD/src/server/orvanta-leaderboard"
LOAD="$BUILD/bench/leaderboard/leaderboard_load"
WORK="$(mktemp -d /tmp/orvanta-bench.XXXXXX)"
PID=""
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVICE" --games "$WORK/games.json" --new-game bench > "$WORK/keys.json"
PUBLIC="$(sed -E 's/.*"public_key":"([0-9a-f]+)".*/\1/' "$WORK/keys.json")"
PRIVATE="$(sed -E 's/.*"private_key":"([0-9a-f]+)".*/\1/' "$WORK/keys.json")"

run() {
  local name="$1" db="$2"
  rm -f "$WORK/ready"
  "$SERVICE" --games "$WORK/games.json" --db "$db" --listen 127.0.0.1:0 --ready-file "$WORK/ready" \
    --quiet --rate-limit 0 --log-file "$WORK/service-$name.log" 2>/dev/null &
  PID=$!
  for _ in $(seq 100); do [ -s "$WORK/ready" ] && break; sleep 0.1; done
  local port; port="$(cat "$WORK/ready")"
  echo "== $name (port $port)"
  "$LOAD" --port "$port" --public "$PUBLIC" --private "$PRIVATE" --mode seed --records 100000 --connections "$CONNECTIONS"
  "$LOAD" --port "$port" --public "$PUBLIC" --private "$PRIVATE" --mode save --records 100000 --connections "$CONNECTIONS" --seconds "$SECONDS_EACH"
  "$LOAD" --port "$port" --public "$PUBLIC" --private "$PRIVATE" --mode list --connections "$CONNECTIONS" --seconds "$SECONDS_EACH"
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""
}

run sqlite "$WORK/bench.sqlite"
if [ -n "${ORVANTA_TEST_PG_URL:-}" ]; then
  run postgresql "$ORVANTA_TEST_PG_URL"
fi
