#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (the readers' libFuzzer targets too) and runs every test; installs what is
# missing and starts its own X server. CC/CXX choose other compilers for a new
# build folder; VELMORA_WERROR=ON makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh

BUILD=${BUILD_DIR:-build-test}
JOBS=${JOBS:-$(nproc)}
export CC=${CC:-clang} CXX=${CXX:-clang++}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
      -DVELMORA_TESTS=ON -DVELMORA_PERF=OFF -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

# A private X server for the tests that open windows (Mesa's software renderer).
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
XVFB_PID=""
if [ -z "${VELMORA_NO_XVFB:-}" ]; then
  # Xvfb picks a free display itself (its lock file decides), so runs started
  # at the same moment never share one; it names it on fd 3 once it is ready.
  DISPLAY_FILE=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$DISPLAY_FILE" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 300); do
    [ -s "$DISPLAY_FILE" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  n=$(tr -dc '0-9' <"$DISPLAY_FILE")
  rm -f "$DISPLAY_FILE"
  if [ -n "$n" ]; then
    export DISPLAY=":$n"
  else
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
fi
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

cd "$BUILD"
ctest --output-on-failure -j "$JOBS" "$@"
