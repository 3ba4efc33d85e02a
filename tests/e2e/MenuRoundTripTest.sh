#!/usr/bin/env bash
# End-to-end: the real game in a real window under Xvfb, over three runs on one data folder.
#  1. start, menu, switch the language to Korean in the settings and save, quit from the quit popup;
#  2. start again: the language is still Korean (saving the settings unchanged writes it back),
#     open the shop and take an item, quit;
#  3. start again a few seconds later: the item's cool-down went on from the time of the grant.
# The outcome is read from outside the process: the scene trace (--trace FILE) and the save
# files, printed with zoodrop-save. Skips (exit 77) when xvfb-run or xdotool are missing.
#
# usage: MenuRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
set -euo pipefail

# The window shows the 1440 x 2560 virtual screen at this scale; clicks are placed by the
# canvas coordinates of the menu's controls (origin at the centre, y up).
SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 work=$3
  data="$work/data/Data"

  fail() {
    echo "FAIL: $*" >&2
    echo "--- trace:" >&2; cat "$work/trace" >&2 || true
    echo "--- game output:" >&2; cat "$work/game.log" >&2 || true
    echo "--- error log:" >&2; cat "$data/ErrorLog.log" >&2 2>/dev/null || true
    exit 1
  }
  count_lines() { grep -cx "$1" "$work/trace" 2>/dev/null || true; }
  # Waits up to $3 seconds until the trace holds line $1 at least $2 times.
  wait_for_count() {
    local line=$1 want=$2 seconds=$3 waited=0
    while [ "$(count_lines "$line")" -lt "$want" ]; do
      sleep 0.1
      waited=$((waited + 1))
      [ "$waited" -ge $((seconds * 10)) ] && return 1
    done
    return 0
  }
  # A member of a save file, through the save-file inspector. $2 is a Python expression on `j`.
  member() {
    "$save_tool" dump "$data/$1" | python3 -c "import json,sys; j=json.load(sys.stdin); print($2)"
  }
  click_canvas() { # x y in canvas units
    local wx=$(( (1440 / 2 + $1) * SCALE_NUM / SCALE_DEN )) wy=$(( (2560 / 2 - $2) * SCALE_NUM / SCALE_DEN ))
    xdotool mousemove --window "$window" "$wx" "$wy" click 1
    sleep 0.4
  }

  # Starts a run and brings it to the menu (the start panel opens 2 s after the logo scene).
  start_to_menu() {
    # Each run writes its trace anew.
    [ -f "$work/trace" ] && cat "$work/trace" >>"$work/trace.all"
    rm -f "$work/trace"
    LANG=en_US.UTF-8 LANGUAGE=en SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --trace "$work/trace" \
      --window-scale 0.25 >>"$work/game.log" 2>&1 &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window appeared"
    sleep 2.2
    for _ in $(seq 1 30); do
      click_canvas 0 0
      wait_for_count "scene GameMenu" 1 1 && break
    done
    wait_for_count "scene GameMenu" 1 1 || fail "the menu did not load"
    sleep 0.6 # the menu's first frames
  }
  # Quits through the quit popup and waits for the process to end by itself.
  quit_from_menu() {
    click_canvas 570 1130  # the door: quit popup
    click_canvas -240 -230 # its quit button
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end from the quit popup"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game exited with status $status"
  }
  settings_save() {
    click_canvas -570 1130 # the gear: settings popup
    [ -n "${1:-}" ] && click_canvas "$1" 410 # a language toggle
    click_canvas 0 -660    # BtnSaveSetting
  }

  trap 'kill "$pid" 2>/dev/null || true' EXIT
  play=LcP5GkPse7db8mSgKct7h.icfg totals=Iop4RswS7XcBzq8Bmkd9Mgf.icfg timers=ApRwi6MdsqT9xZj2OpeAs.icfg

  # Run 1: the device speaks English; choose Korean and save.
  start_to_menu
  settings_save -260
  [ "$(member $play "j['members']['LangSelect']")" = 1 ] || fail "the Korean choice was not saved"
  quit_from_menu
  [ -f "$data/$timers" ] || fail "the timers were not saved at quit"

  # Run 2: Korean is still chosen: the start read the file; saving the settings untouched
  # writes the choice in memory to a new file.
  start_to_menu
  rm -f "$data/$play"
  settings_save
  [ "$(member $play "j['members']['LangSelect']")" = 1 ] || fail "the language did not survive the restart"
  # The shop: take one item of kind 1 (panel TADItem0, the first one).
  stock_before=99 # every menu start sets the stock to 99
  click_canvas 215 -590 # the shop tile
  click_canvas 0 500    # the first panel
  granted_at=$(date +%s)
  [ "$(member $totals "j['members']['ItemUse1_']")" = $((stock_before + 1)) ] || fail "the item was not granted"
  click_canvas 0 -880   # the shop's close button
  quit_from_menu
  rest1=$(member $timers "j['elements'][1]['members']['timeRest_']")

  # Run 3: a few seconds later the cool-down has gone on by the wall clock.
  sleep 4
  start_to_menu
  sleep 1
  quit_from_menu
  ended_at=$(date +%s)
  rest2=$(member $timers "j['elements'][1]['members']['timeRest_']")
  python3 - "$rest1" "$rest2" "$granted_at" "$ended_at" <<'EOF' || fail "the cool-down did not continue from the right time"
import sys
rest1, rest2, granted, ended = map(float, sys.argv[1:])
expected = 900 - (ended - granted)
print(f"remaining after the first quit {rest1:.1f} s, after the restart {rest2:.1f} s, expected about {expected:.0f} s")
assert 880 < rest1 < 900, "just after the grant the panel has almost 900 s to go"
assert abs(rest2 - expected) <= 4, "the remaining time follows the wall clock since the grant"
EOF
  trap - EXIT
  echo "PASS: traces: $(cat "$work/trace.all" "$work/trace" | tr '\n' ' ')"
  exit 0
fi

game=${1:?usage: MenuRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
save_tool=${2:?usage: MenuRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
for tool in xvfb-run xdotool python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside-display "$game" "$save_tool" "$work"
