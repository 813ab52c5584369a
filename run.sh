#!/usr/bin/env bash
# Builds the game and runs it in a window from its data folder (GAME_DIR,
# default: the repository's "gamedata" folder, created when missing), after
# writing the sample data kit there when it is missing or out of date.
# Options after the script name go to the game (--test-mode: test clock and
# fixed random seed).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
bash "$ROOT/tools/setup.sh"
BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target Velmora q7kit
GAME_DIR=${GAME_DIR:-$ROOT/gamedata}
# The sample data kit: generated when the folder has none or an older one;
# the player's setup.ini, system.cfg, record.dat, sav\, rep\ and
# screenshots\ are never overwritten.
"$BUILD/bin/q7kit" --update "$GAME_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set); try: xvfb-run -a ./run.sh" >&2
  exit 1
fi
cd "$GAME_DIR"
# The game answers 1 after a normal run, 0 when another copy is running or
# no window with OpenGL could be made.
status=0
"$BUILD/bin/Velmora" "$@" || status=$?
case $status in
  1) exit 0 ;;
  0) echo "run.sh: the game did not start (another copy running, or no OpenGL window)" >&2; exit 1 ;;
  *) exit "$status" ;;
esac
