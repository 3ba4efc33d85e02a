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
script=$0
source "$(dirname "$0")/E2eCommon.sh"

# The window shows the 1440 x 2560 virtual screen at this scale; clicks are placed by the
# canvas coordinates of the menu's controls (origin at the centre, y up).
SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 work=$3
  data="$work/data/Data"

  settings_save() {
    click_canvas -570 1130 # the gear: settings popup
    [ -n "${1:-}" ] && click_canvas "$1" 410 # a language toggle
    click_canvas 0 -660    # BtnSaveSetting
  }

  trap 'kill "$pid" 2>/dev/null || true' EXIT
  save_file_names play=PlaySettingFile totals=GamePlayTotalFile timers=ADInfoFile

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
run_under_xvfb "$game" "$save_tool"
