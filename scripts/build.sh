#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $LORVESSA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LORVESSA_BUILD_DIR:-$root/build}"
# Extra settings for CMake, e.g. LORVESSA_CMAKE_ARGS="-DLORVESSA_WERROR=ON";
# they are kept in the build folder's cache for later builds.
read -r -a extra <<<"${LORVESSA_CMAKE_ARGS:-}"
# Configured on every build: the libraries take every source of their folder,
# and a new header must reach the code generators before the build starts.
if [[ -f "$build/build.ninja" ]]; then
  cmake "${extra[@]}" "$build" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
fi
# CMake 3.25 does not rerun the code generators of a library when only its list
# of headers changed; drop their stamp when their input list is newer.
while IFS= read -r stamp; do
  dir="$(dirname "$stamp")"
  info="$(dirname "$dir")/CMakeFiles/$(basename "$dir").dir/AutogenInfo.json"
  if [[ -f "$info" && "$info" -nt "$stamp" ]]; then rm -f "$stamp"; fi
done < <(find "$build" -path '*_autogen/timestamp' 2>/dev/null)
cmake --build "$build" --parallel "$(nproc)"
