#!/usr/bin/env bash
# End-to-end: the play screen in a real window under Xvfb. Start, reach the menu, start a game
# (the first game opens the help by itself: close it), drop animals with clicks, take one undo,
# use the downgrade item on an animal, go back to the menu, then read the stored game from
# outside the process with zoodrop-save: the board image holds the animals, the game record the
# item's use, the undo count the undo taken. Skips (exit 77) when xvfb-run or xdotool are missing.
#
# usage: PlayRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
set -euo pipefail
script=$0
source "$(dirname "$0")/E2eCommon.sh"

# The window shows the 1440 x 2560 virtual screen at a quarter; clicks are placed by the canvas
# coordinates of the controls (origin at the centre, y up). On the 1440-wide screen the board
# area stands at (0, -100): position (col, row) at (-400 + 200 col, -805 + 200 row).
SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 work=$3
  data="$work/data/Data"

  drop() { click_canvas $(( -400 + 200 * $1 )) -805 1.8; } # a column's bottom position; the turn settles

  trap 'kill "$pid" 2>/dev/null || true' EXIT
  save_file_names board=BoardImageFile record=GamePlayCurrFile undo=UndoCountFile totals=GamePlayTotalFile

  start_to_menu

  click_canvas 0 -250 # the menu's start button
  wait_for_count "scene GamePlay" 1 5 || fail "the play screen did not load"
  sleep 0.8
  click_canvas 530 880 # the first game's help opened by itself: its close button

  for col in 0 1 2 3 4 2; do
    drop "$col"
  done
  [ -f "$data/$board" ] || fail "no board image stored after the drops"
  click_canvas -330 780 0.8 # the undo button, shown at the end of the last drop
  drop 4                    # stores the game again, with one undo less
  [ "$(member $undo "j['members']['m_value']")" = 9 ] || fail "the undo was not taken"

  # An animal of the stored board, and the point of its position.
  target=$(member $board "next(f\"{-400 + 200 * e['members']['col_']} {-805 + 200 * e['members']['row_']}\" for e in j['elements'] if e and e['members']['Aidx_'] >= 0)")
  click_canvas 160 -1085 # the downgrade item's button (shake, up, down, exchange from the left)
  click_canvas $target 1.5
  [ "$(member $record "j['members']['ItemUse3_']")" = 3 ] || fail "the downgrade was not counted in the game"
  [ "$(member $record "j['members']['ItemUse1_']")" = 4 ] || fail "another item was counted"
  [ "$(member $totals "j['members']['ItemUse3_']")" = 98 ] || fail "the stock was not lowered in the totals"

  click_canvas -643 1135 # the menu button of the top bar
  wait_for_count "scene GameMenu" 2 5 || fail "the menu button did not lead to the menu"
  sleep 0.6

  # The stored game: the animals on the board, consistent with the game record.
  python3 - "$("$save_tool" dump "$data/$board")" "$("$save_tool" dump "$data/$record")" <<'EOF' || fail "the stored game is not what was played"
import json, sys
board = json.loads(sys.argv[1])["elements"]
record = json.loads(sys.argv[2])["members"]
pieces = [e["members"] for e in board if e is not None and e["members"]["Aidx_"] >= 0]
print(f"{len(pieces)} animals stored, score {record['Score_']}, next {record['NextValue1_']}/{record['NextValue2_']}")
assert len(board) == 35, "one entry per position"
assert 1 <= len(pieces) <= 7, "the drops left animals on the board"
assert all(p["state_"]["members"]["value__"] == 1 and 1 <= p["Value_"] <= 23 for p in pieces), "occupied positions"
assert len({p["Aidx_"] for p in pieces}) == len(pieces), "each piece stands once"
assert 1 <= record["NextValue1_"] <= 23 and 1 <= record["NextValue2_"] <= 23
EOF
  trap - EXIT
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "PASS: trace: $(tr '\n' ' ' <"$work/trace")"
  exit 0
fi

game=${1:?usage: PlayRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
save_tool=${2:?usage: PlayRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
run_under_xvfb "$game" "$save_tool"
