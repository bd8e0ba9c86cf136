#!/usr/bin/env bash
# The whole test suite once more on a build with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/ (or
# $LORVESSA_BUILD_DIR). Any report fails the test that made it; the leaks of
# the libraries below us are listed in tests/lsan.supp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LORVESSA_BUILD_DIR="${LORVESSA_BUILD_DIR:-$root/build-sanitize}"
export LORVESSA_CMAKE_ARGS="-DLORVESSA_SANITIZE=ON ${LORVESSA_CMAKE_ARGS:-}"
exec bash "$root/scripts/test.sh"
