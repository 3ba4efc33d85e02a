#!/usr/bin/env bash
# End-to-end: every settled turn survives whatever ends the game, in a real window under Xvfb.
#  1. killed in the middle of storing a turn (between the board image and the game record);
#  2. a failed write of the game record, then killed;
#  3. a second copy started on the same data folder says the game is already open, in Korean and
#     English, and ends without writing anything; the first copy plays on and quits as usual;
#  4. SIGHUP during a turn ends the game like a closed window (status 0).
# After each, the next start and zoodrop-save find the newest turn the game stored, whole: the
# board image and the game record of the same turn. A preloaded shim over rename(2) kills or
# fails the write and keeps a copy of each file's newest content. Skips (exit 77) without
# xvfb-run or xdotool.
#
# usage: StoredTurnsTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY RENAME_FAULT_SHIM
set -euo pipefail
script=$0
source "$(dirname "$0")/E2eCommon.sh"
SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 shim=$3 work=$4
  data="$work/data/Data"
  expected="$work/expected"
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  save_file_names board=BoardImageFile record=GamePlayCurrFile

  alive() { kill -0 "$pid" 2>/dev/null; }
  drop() { click_canvas $(( -400 + 200 * $1 )) -805 "${2:-1.8}"; }
  # The menu's start button (once a run); the first game of a data folder opens the help: its
  # close button.
  to_play() {
    click_canvas 0 -250
    wait_for_count "scene GamePlay" 1 5 || fail "the play screen did not load"
    sleep 0.8
    [ "${1:-}" = first ] && click_canvas 530 880
    return 0
  }
  status_of() { local s=0; wait "$pid" || s=$?; echo "$s"; }
  # The files in place hold the newest content the game stored for each, and zoodrop-save reads them.
  expect_newest_turn() {
    local name
    for name in "$board" "$record"; do
      [ -f "$expected/$name" ] || fail "$1: the game stored no $name"
      cmp -s "$data/$name" "$expected/$name" || fail "$1: $name in place is not the newest one stored"
      "$save_tool" dump "$data/$name" >/dev/null || fail "$1: zoodrop-save cannot read $name"
    done
    [ ! -e "$data/Turn" ] && [ ! -e "$data/Turn.new" ] || fail "$1: a turn was left half moved"
  }
  # A fresh game with the shim; drops until the shim's action has happened ($1: kill or fail).
  play_into_fault() {
    rm -rf "$work/data" "$expected"
    mkdir -p "$expected"
    start_to_menu LD_PRELOAD="$shim" ZOODROP_SHIM_SAVE_DIR="$expected" ZOODROP_SHIM_MATCH="$record" \
      ZOODROP_SHIM_NTH=3 ZOODROP_SHIM_ACTION="$1"
    to_play first
  }
  restart_and_quit() {
    start_to_menu
    quit_from_menu
  }

  # 1. A kill before the third turn's game record is renamed into place.
  play_into_fault kill
  for col in 0 1 2 3 4; do
    alive || break
    drop "$col"
  done
  alive && fail "1: the shim did not kill the game"
  [ "$(status_of)" = 137 ] || fail "1: the game was not killed"
  restart_and_quit
  expect_newest_turn "1 (killed)"

  # 2. The third turn's game record cannot be renamed into place; the game is killed soon after.
  play_into_fault fail
  for col in 0 1 2; do
    drop "$col"
  done
  alive || fail "2: the game ended at a failed write"
  kill -KILL "$pid"
  status_of >/dev/null
  restart_and_quit
  expect_newest_turn "2 (failed write)"
  grep -q "ClsPlay::FileGamePlayInfoSave=" "$data/ErrorLog.log" || fail "2: the failed write was not logged"

  # 3. A second copy on the same folder while the first one runs.
  start_to_menu LD_PRELOAD="$shim" ZOODROP_SHIM_SAVE_DIR="$expected"
  first=$pid
  snapshot() { (cd "$work/data" && find . -printf '%p %s %T@\n' | sort); }
  before=$(snapshot)
  "$game" --data-dir "$work/data" >"$work/second.log" 2>&1 &
  second=$!
  for _ in $(seq 1 50); do
    grep -q "already open" "$work/second.log" && break
    sleep 0.1
  done
  grep -q "ZooDrop is already open" "$work/second.log" || fail "3: the second copy did not say so in English"
  grep -q "이미 열려 있습니다" "$work/second.log" || fail "3: the second copy did not say so in Korean"
  # Where the display can show a message box, it waits for the player: Return closes it.
  for _ in $(seq 1 30); do
    kill -0 "$second" 2>/dev/null || break
    box=$(xdotool search --name '^ZooDrop$' 2>/dev/null | grep -vx "$window" | head -n 1 || true)
    [ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null || true
    sleep 0.3
  done
  if kill -0 "$second" 2>/dev/null; then
    kill "$second"
    fail "3: the second copy did not end"
  fi
  status=0; wait "$second" || status=$?
  [ "$status" = 1 ] || fail "3: the second copy ended with status $status"
  [ "$(snapshot)" = "$before" ] || fail "3: the second copy changed the data folder"
  pid=$first
  to_play
  drop 1
  drop 3

  # 4. SIGHUP while the next turn is under way.
  drop 2 0.3
  kill -HUP "$pid"
  for _ in $(seq 1 100); do
    alive || break
    sleep 0.1
  done
  alive && fail "4: the game did not end on SIGHUP"
  status=$(status_of)
  [ "$status" = 0 ] || fail "4: the game ended with status $status on SIGHUP"
  expect_newest_turn "4 (SIGHUP)"
  restart_and_quit
  expect_newest_turn "4 (SIGHUP), after the next start"

  trap - EXIT
  echo "PASS: trace: $(cat "$work/trace.all" "$work/trace" | tr '\n' ' ')"
  exit 0
fi

game=${1:?usage: StoredTurnsTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY RENAME_FAULT_SHIM}
save_tool=${2:?usage: StoredTurnsTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY RENAME_FAULT_SHIM}
shim=${3:?usage: StoredTurnsTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY RENAME_FAULT_SHIM}
run_under_xvfb "$game" "$save_tool" "$shim"
