#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. Each rule names the files
# it covers (the first rule that matches a file applies) and the headers they may include; the
# layers follow the libraries' link order in the CMakeLists.txt files. Tests, benchmarks and
# fuzz targets may include anything. Inside the engine, the core (nodes, components, sequences, the
# frame) knows neither the interface elements nor the service interfaces built on it.
set -euo pipefail
cd "$(dirname "$0")/.."
set -f  # the patterns below are matched, never expanded against files

low="engine/* logging/*"
rules=(
  "src/logging/*|logging/*"
  "src/cli/*|cli/*"
  "src/engine/core/*|engine/core/* engine/io/* logging/*"
  "src/engine/io/*|engine/io/* engine/core/* logging/*"
  "src/engine/ui/*|engine/ui/* engine/core/* engine/io/* logging/*"
  "src/engine/services/*|engine/services/* engine/core/* engine/io/* logging/*"
  "src/platform/*|platform/* $low"
  "src/art/*|art/* $low"
  "src/wire/*|wire/*"
  "src/model/*|model/* $low"
  "src/config/*|config/* model/* $low"
  "src/widgets/*|widgets/* model/* $low"
  "src/menu/theme*|menu/theme* model/* art/* $low"
  "src/online/*|online/* config/* model/* art/* wire/* $low"
  "src/services/*|services/* online/* config/* model/* $low"
  "src/table/*|table/* menu/theme* services/* widgets/* online/* config/* model/* art/* wire/* $low"
  "src/menu/*|menu/* table/* services/* widgets/* online/* config/* model/* art/* wire/* $low"
  "src/server/*|server/* wire/* cli/* logging/*"
  "src/tools/*|tools/* model/* cli/* $low"
  "src/app/*|*"
)

failed=0
while IFS= read -r file; do
  allowed=""
  for rule in "${rules[@]}"; do
    # shellcheck disable=SC2053
    if [[ $file == ${rule%%|*} ]]; then
      allowed=${rule#*|}
      break
    fi
  done
  if [ -z "$allowed" ]; then
    echo "$file: no layer rule covers this folder (add one to $0)" >&2
    failed=1
    continue
  fi
  while IFS= read -r included; do
    ok=0
    for pattern in $allowed; do
      # shellcheck disable=SC2053
      [[ $included == $pattern ]] && ok=1 && break
    done
    if [ $ok -eq 0 ]; then
      echo "$file includes \"$included\", above its layer" >&2
      failed=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'src/*.h' 'src/*.cpp' 'src/*.in')
exit $failed
