#!/usr/bin/env bash
# Time from starting the game in a window to its first menu frame on the screen, on a virtual
# display (Xvfb): the median of several starts, each in a fresh player folder, the first start
# (which warms the disk cache) left out. Also prints the game's own figure from asking for the
# window to the first frame, which splits the start into what comes before the window and after.
#   bench/window/start_time.sh [BUILD_DIR] [STARTS]    (default build/bench, 11)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
starts=${2:-11}
game="$build/src/app/orvanta"
[ -x "$game" ] || { echo "no game at $game (build it first, see README)" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A display of its own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 display <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
totals=()
windows=()
for ((i = 0; i <= starts; i++)); do
  home="$work/player$i"
  mkdir -p "$home"
  begin=$(now_ms)
  shown=""
  while IFS= read -r line; do
    if [[ -z $shown && $line == *"First frame shown "* ]]; then
      shown=$(( $(now_ms) - begin ))
      window=$(sed 's/.*First frame shown \([0-9.]*\) s.*/\1/' <<<"$line")
    fi
  done < <(XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" "$game" --frames 1 2>&1)
  [ -n "$shown" ] || { echo "start $i showed no frame" >&2; exit 1; }
  if ((i > 0)); then
    totals+=("$shown")
    windows+=("$(awk -v s="$window" 'BEGIN { printf "%d", s * 1000 }')")
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "starts:                      ${totals[*]} ms"
echo "start to first frame:        $(median "${totals[@]}") ms (median of $starts)"
echo "window asked to first frame: $(median "${windows[@]}") ms (median)"
