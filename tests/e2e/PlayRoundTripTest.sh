#!/usr/bin/env bash
# End-to-end: the play screen in a real window under Xvfb. Start, reach the menu, start a game
# (the first game opens the help by itself: close it), drop animals with clicks, take one undo,
# use the downgrade item on an animal, go back to the menu, then read the stored game from
# outside the process with zoodrop-save: the board image holds the animals, the game record the
# item's use, the undo count the undo taken. Skips (exit 77) when xvfb-run or xdotool are missing.
#
# usage: PlayRoundTripTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
set -euo pipefail

# The window shows the 1440 x 2560 virtual screen at a quarter; clicks are placed by the canvas
# coordinates of the controls (origin at the centre, y up). On the 1440-wide screen the board
# area stands at (0, -100): position (col, row) at (-400 + 200 col, -805 + 200 row).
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
  wait_for_count() { # line, times, seconds
    local line=$1 want=$2 seconds=$3 waited=0
    while [ "$(count_lines "$line")" -lt "$want" ]; do
      sleep 0.1
      waited=$((waited + 1))
      [ "$waited" -ge $((seconds * 10)) ] && return 1
    done
    return 0
  }
  # A value of a save file, through the save-file inspector. $2 is a Python expression on `j`.
  member() {
    "$save_tool" dump "$data/$1" | python3 -c "import json,sys; j=json.load(sys.stdin); print($2)"
  }
  click_canvas() { # x y in canvas units, then a pause for the frame loop
    local wx=$(( (1440 / 2 + $1) * SCALE_NUM / SCALE_DEN )) wy=$(( (2560 / 2 - $2) * SCALE_NUM / SCALE_DEN ))
    xdotool mousemove --window "$window" "$wx" "$wy" click 1
    sleep "${3:-0.4}"
  }
  drop() { click_canvas $(( -400 + 200 * $1 )) -805 1.8; } # a column's bottom position; the turn settles

  trap 'kill "$pid" 2>/dev/null || true' EXIT
  board=Ger4BuGh6moWX8bRwcqlzwP.icfg record=PcF9dfrWsE3zOPdvT7UixNI.icfg undo=Uxz4NfrWdE3zOPdok8UixNI.icfg
  totals=Iop4RswS7XcBzq8Bmkd9Mgf.icfg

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
  sleep 0.6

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
for tool in xvfb-run xdotool python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside-display "$game" "$save_tool" "$work"
