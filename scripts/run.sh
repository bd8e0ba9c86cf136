#!/usr/bin/env bash
# Command one: installs what is missing, builds, creates the sample knowledge
# bank on first start, and starts the program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${LORVESSA_BUILD_DIR:-$root/build}"

config="${LORVESSA_DB_CONFIG:-${XDG_CONFIG_HOME:-$HOME/.config}/lorvessa/dbengine.ini}"
if [[ ! -f "$config" && -x "$build/tools/lorvessa-tables" ]]; then
  bank="${XDG_DATA_HOME:-$HOME/.local/share}/lorvessa/Tolvane"
  "$build/tools/lorvessa-tables" sample --folder "$bank" --config "$config"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" == "" ]]; then
  exec xvfb-run -a "$build/app/Tolvik"
fi
exec "$build/app/Tolvik"
