#!/usr/bin/env bash
# Load benchmark of orvanta-leaderboard on loopback: seeds 100,000 records, then measures
# saves per second and lobby lists per second (100 records of the 100,000) with latency
# percentiles, on SQLite and, when ORVANTA_TEST_PG_URL is set (tests/server/with_postgres.sh
# sets it), on PostgreSQL. Each storage is measured three ways: as fast as the connections
# are answered (the most it does), at RATE requests per second (latency at that load), and
# saves and lists together at RATE each.
#
#   bench/leaderboard/run_bench.sh BUILD_DIR [SECONDS] [CONNECTIONS] [RATE]
#   tests/server/with_postgres.sh bench/leaderboard/run_bench.sh BUILD_DIR
#
# The folder it works in (a temporary one under TMPDIR, default /tmp) holds the SQLite file:
# put it on the disk to be measured. The disk's flush time decides much of the save figures;
# the first line shows it. SERVICE_ARGS is added to the service's options (for instance
# SERVICE_ARGS="--sqlite-sync normal"); ONLY=sqlite leaves PostgreSQL out. COSTLY=1 adds the
# costly lists (leaderboard_load --list deep and unseen, then the lobby again) over 8
# connections as fast as answered, after the rest. The load's records jump to random points, so
# the plausibility limits are off (as the rate limit is). The service's /metrics (on a listener of its
# own) is scraped every second meanwhile, as a monitoring system would, and its counts of the
# run are printed at the end of each storage.
set -euo pipefail
BUILD="${1:?usage: run_bench.sh BUILD_DIR [SECONDS] [CONNECTIONS] [RATE]}"
SECONDS_EACH="${2:-10}"
CONNECTIONS="${3:-32}"
RATE="${4:-5000}"
SERVICE="$BUILD/src/server/orvanta-leaderboard"
LOAD="$BUILD/bench/leaderboard/leaderboard_load"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/orvanta-bench.XXXXXX")"
PID=""
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# 500 writes of 4 KiB, each flushed: the time per write is about one flush.
echo "disk: $(dd if=/dev/zero of="$WORK/probe" bs=4k count=500 oflag=dsync 2>&1 | tail -1)"
rm -f "$WORK/probe"

"$SERVICE" --games "$WORK/games.json" --new-game bench > "$WORK/keys.json"
PUBLIC="$(sed -E 's/.*"public_key":"([0-9a-f]+)".*/\1/' "$WORK/keys.json")"
PRIVATE="$(sed -E 's/.*"private_key":"([0-9a-f]+)".*/\1/' "$WORK/keys.json")"

run() {
  local name="$1" db="$2"
  rm -f "$WORK/ready"
  "$SERVICE" --games "$WORK/games.json" --db "$db" --listen 127.0.0.1:0 --ready-file "$WORK/ready" \
    --quiet --rate-limit 0 --max-rise-per-save 0 --max-rise-per-hour 0 \
    --log-file "$WORK/service-$name.log" --metrics-listen 127.0.0.1:0 \
    ${SERVICE_ARGS:-} 2>/dev/null &
  PID=$!
  for _ in $(seq 100); do [ -s "$WORK/ready" ] && break; sleep 0.1; done
  local port; port="$(sed -n 1p "$WORK/ready")"
  local metrics; metrics="$(sed -n 2p "$WORK/ready")"
  ( while kill -0 "$PID" 2>/dev/null; do
      curl -s --max-time 2 "http://127.0.0.1:$metrics/metrics" > "$WORK/metrics.txt.new" &&
        mv "$WORK/metrics.txt.new" "$WORK/metrics.txt"
      sleep 1
    done ) &
  local scraper=$!
  local load=("$LOAD" --port "$port" --public "$PUBLIC" --private "$PRIVATE" --records 100000
              --connections "$CONNECTIONS")
  echo "== $name (port $port)"
  "${load[@]}" --mode seed
  "${load[@]}" --mode list --seconds 2 > /dev/null  # the first count of the lobby
  "${load[@]}" --mode save --seconds "$SECONDS_EACH"
  "${load[@]}" --mode list --seconds "$SECONDS_EACH"
  "${load[@]}" --mode save --seconds "$SECONDS_EACH" --rate "$RATE"
  "${load[@]}" --mode list --seconds "$SECONDS_EACH" --rate "$RATE"
  echo "-- saves and lists together"
  "${load[@]}" --mode list --seconds "$SECONDS_EACH" --rate "$RATE" > "$WORK/together" &
  "${load[@]}" --mode save --seconds "$SECONDS_EACH" --rate "$RATE"
  wait $!
  cat "$WORK/together"
  if [ -n "${COSTLY:-}" ]; then
    echo "-- costly lists"
    for list in deep unseen lobby; do
      echo -n "$list "
      "${load[@]}" --mode list --list "$list" --seconds "$SECONDS_EACH" --connections 8
    done
  fi
  curl -s --max-time 2 "http://127.0.0.1:$metrics/metrics" > "$WORK/metrics.txt" || true
  echo "-- /metrics after the run"
  grep -E '^orvanta_(saves_total|lists_total|http_responses_total[^ ]*|database_errors_total|storage_busy_total|storage_queue_wait_seconds_(sum|count)|connections_accepted_total) ' \
    "$WORK/metrics.txt" || true
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""
  wait "$scraper" 2>/dev/null || true
}

run sqlite "$WORK/bench.sqlite"
if [ -n "${ORVANTA_TEST_PG_URL:-}" ] && [ "${ONLY:-}" != sqlite ]; then
  run postgresql "$ORVANTA_TEST_PG_URL"
fi
