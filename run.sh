#!/usr/bin/env bash
# Builds the game and runs it in a window from the current data folder
# (GAME_DIR, default: the repository's "gamedata" folder when present).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
bash "$ROOT/tools/setup.sh"
BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target Velmora
GAME_DIR=${GAME_DIR:-$ROOT/gamedata}
mkdir -p "$GAME_DIR"
cd "$GAME_DIR"
exec "$BUILD/bin/Velmora" "$@"
