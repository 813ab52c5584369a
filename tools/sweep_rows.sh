#!/usr/bin/env bash
# Plays every row of the multiplayer event table in the real game: in a
# split-screen series and in a network series of two copies, in groups (a
# row that hangs costs its group only), men and women, PAR groups at a time (2).
# Prints one "sweep <kind> row R event E: ok|<fault> | <places, results>"
# line per row and play; the games' and groups' logs stay in $OUT.
#   [PAR=n] [FROM=group] tools/sweep_rows.sh [build folder]   (default build-test)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-test}
BIN="$BUILD/tests/game/career/rows_sweep_run_test"
OUT=${OUT:-$(mktemp -d /tmp/sweep_rows.XXXXXX)}
cmake --build "$BUILD" --target rows_sweep_run_test Velmora -j "${JOBS:-3}" >/dev/null || exit 1

export VELMORA_SWEEP_LOGS="$OUT" LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  DISPLAY_FILE=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$DISPLAY_FILE" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 300); do [ -s "$DISPLAY_FILE" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc '0-9' <"$DISPLAY_FILE")"
  rm -f "$DISPLAY_FILE"
fi
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID"' EXIT

# kind rows sex
GROUPS_=(
  "split 0,1,2,3,4 0" "split 5,6,7,8,9 1" "split 10,11,12,13 0" "split 14,15,16,17 1"
  "split 18,19,20,21 0" "split 22,23,24,25 1" "split 26,27,28,29 0"
  "net 0,1,2,3,4 1" "net 5,6,7,8,9 0" "net 10,11,12,13 1" "net 14,15,16,17 0"
  "net 18,19,20,21 1" "net 22,23,24,25 0" "net 26,27,28,29 1"
)
run() {
  local kind=$1 rows=$2 sex=$3 log="$OUT/$1-${2//,/-}.log"
  if [ "$kind" = split ]; then
    VELMORA_SWEEP_SPLIT=$rows VELMORA_SWEEP_NET=none VELMORA_SWEEP_SEX=$sex "$BIN" >"$log" 2>&1
  else
    VELMORA_SWEEP_SPLIT=none VELMORA_SWEEP_NET=$rows VELMORA_SWEEP_SEX=$sex "$BIN" >"$log" 2>&1
  fi
  grep -ao "sweep .*" "$log" | sed "s/^/sex $sex /"
}
PAR=${PAR:-2}
for ((i = ${FROM:-0}; i < ${#GROUPS_[@]}; i += PAR)); do
  pids=()
  for ((j = i; j < i + PAR && j < ${#GROUPS_[@]}; ++j)); do
    run ${GROUPS_[j]} &
    pids+=($!)
  done
  wait "${pids[@]}"  # not the X server
done
echo "logs in $OUT"
