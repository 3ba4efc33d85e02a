#!/usr/bin/env bash
# End-to-end: the real game started on save files a hostile world could leave, in a real window
# under Xvfb, over two runs on one data folder:
#  - a ranking of 3 rows (a shorter table than the game writes),
#  - a game record whose coming animals are levels 24 and 99 and whose item uses are the 32-bit
#    limits, an undo count of 2^31 - 1, and totals whose item stock is the 32-bit limit;
#  1. start, menu, continue the stored game, drop two animals, use the downgrade item (which
#     stores the totals), back to the menu, quit;
#  2. start again, open the game, back to the menu, quit.
# After each run the files are read with zoodrop-save: the three ranking rows are still there,
# the stored game was continued (its ranking row starts from its score of 100), the second run
# read back every animal of the first, and no value is out of the game's range. The error log names
# each corrected value and is valid UTF-8. Skips (exit 77) when xvfb-run or xdotool are missing.
#
# usage: HostileFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
set -euo pipefail
script=$0
source "$(dirname "$0")/E2eCommon.sh"

SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 work=$3
  data="$work/data/Data"
  save_file_names board=BoardImageFile record=GamePlayCurrFile undo=UndoCountFile totals=GamePlayTotalFile \
    ranking=RankFile

  # The files as the hostile world leaves them: five animals on the bottom row, score 100.
  mkdir -p "$data"
  python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
cells = []
for i in range(35):
    col, row = i % 5, i // 5
    taken = row == 0
    cells.append({"members": {"BeadCellidx_": i, "Aidx_": i if taken else -1, "Value_": 1 + col % 2 if taken else -1,
                              "row_": row, "col_": col, "x_": -400.0 + 200 * col, "y_": -705.0 + 200 * row,
                              "Score_": -1.0, "state_": 1 if taken else 0}})
record = {"Score_": 100.0, "RescueTot_": 0.0, "MaxValue_": 3, "NextValue1_": 24, "NextValue2_": 99,
          "ItemUse1_": 2147483647, "ItemUse2_": -2147483648, "ItemUse3_": 4, "ItemUse4_": 4,
          "PlayRescueCount_": [0.0] * 23}
totals = dict(record, Score_=1284350.0, NextValue1_=-1, NextValue2_=-1, ItemUse3_=2147483647, ItemUse4_=-2147483648)
date = {"ticks": 638712864000000000, "kind": "Local"}
ranking = [{"members": {"RescueCnt": 12.0, "Score": s, "MaxValue_": 9, "CurrPlay": False, "WDate": date}}
           for s in (1284350.0, 990120.0, 802775.0)]
for name, value in (("board", cells), ("record", {"members": record}), ("totals", {"members": totals}),
                    ("ranking", ranking), ("undo", {"members": {"m_value": 2147483647}})):
    json.dump(value, open(f"{work}/{name}.json", "w"))
PY
  "$save_tool" write board "$data/$board" <"$work/board.json"
  "$save_tool" write game-record "$data/$record" <"$work/record.json"
  "$save_tool" write totals "$data/$totals" <"$work/totals.json"
  "$save_tool" write ranking "$data/$ranking" <"$work/ranking.json"
  "$save_tool" write undo-count "$data/$undo" <"$work/undo.json"

  drop() { click_canvas $(( -400 + 200 * $1 )) -805 1.8; } # a column's bottom position; the turn settles
  open_game() {
    click_canvas 0 -250 # the menu's start button
    wait_for_count "scene GamePlay" 1 5 || fail "the play screen did not load"
    sleep 0.8
  }
  back_to_menu() {
    click_canvas -643 1135 # the menu button of the top bar
    wait_for_count "scene GameMenu" 2 5 || fail "the menu button did not lead to the menu"
    sleep 0.6
  }
  # Every stored value within the game's ranges; the three stored ranking rows kept.
  check_files() {
    python3 - "$1" "$("$save_tool" dump "$data/$board")" "$("$save_tool" dump "$data/$record")" \
      "$("$save_tool" dump "$data/$undo")" "$("$save_tool" dump "$data/$totals")" \
      "$("$save_tool" dump "$data/$ranking")" <<'PY' || fail "a stored value was lost or is out of range"
import json, sys
board, record, undo, totals, ranking = (json.loads(a) for a in sys.argv[2:])
pieces = [e["members"] for e in board["elements"] if e and e["members"]["Aidx_"] >= 0]
record, totals = record["members"], totals["members"]
rows = [r["members"] for r in ranking["elements"]]
scores = [r["Score"] for r in rows]
print(f"{sys.argv[1]}: {len(pieces)} animals, next {record['NextValue1_']}/{record['NextValue2_']}, "
      f"uses {[record[f'ItemUse{k}_'] for k in range(1, 5)]}, undo {undo['members']['m_value']}, "
      f"stock {[totals[f'ItemUse{k}_'] for k in range(1, 5)]}, ranking {scores}")
assert all(1 <= p["Value_"] <= 23 for p in pieces), "board levels"
assert pieces, "animals on the board"
assert 1 <= record["NextValue1_"] <= 23 and 1 <= record["NextValue2_"] <= 23, "coming animals"
assert all(0 <= record[f"ItemUse{k}_"] <= 4 for k in range(1, 5)), "item uses of the game"
assert 0 <= undo["members"]["m_value"] <= 10, "undo count"
assert all(0 <= totals[f"ItemUse{k}_"] <= 9999 for k in range(1, 5)), "item stock"
assert len(rows) == 10, "the table is written whole"
assert all(s in scores for s in (1284350.0, 990120.0, 802775.0)), "the stored ranking rows"
assert scores == sorted(scores, reverse=True), "best first"
assert sum(r["CurrPlay"] for r in rows) == 1 and any(r["CurrPlay"] and r["Score"] >= 100 for r in rows), "the game's row"
print(json.dumps(sorted((p["BeadCellidx_"], p["Value_"]) for p in pieces)))
PY
  }

  trap 'kill "$pid" 2>/dev/null || true' EXIT

  # Run 1: the stored game goes on with its animals; two drops; back to the menu; quit.
  start_to_menu
  open_game
  click_canvas 530 880 # the first game's help opened by itself: its close button
  drop 2
  drop 3
  # The downgrade item on an animal above level 1 (shake, up, down, exchange from the left).
  target=$(member $board "next(f\"{-400 + 200 * e['members']['col_']} {-805 + 200 * e['members']['row_']}\" for e in j['elements'] if e and e['members']['Aidx_'] >= 0 and e['members']['Value_'] >= 2)")
  click_canvas 160 -1085
  click_canvas $target 1.5
  [ "$(member $totals "j['members']['ItemUse3_']")" = 98 ] || fail "the downgrade was not taken from the stock"
  back_to_menu
  quit_from_menu
  after1=$(check_files "after the first run" | tee /dev/stderr | tail -n 1)

  # Run 2: the game read back as it was stored.
  start_to_menu
  open_game
  back_to_menu
  quit_from_menu
  after2=$(check_files "after the second run" | tee /dev/stderr | tail -n 1)
  [ "$after1" = "$after2" ] || fail "animals were lost between the runs ($after1, then $after2)"

  log="$data/ErrorLog.log"
  python3 -c "open('$log', 'rb').read().decode('utf-8')" || fail "the error log is not UTF-8"
  for text in "NextValue1_ 24 is no animal level" "NextValue2_ 99 is no animal level" "ItemUse1_ 2147483647" \
              "ItemUse2_ -2147483648" "undo count 2147483647" "FileGamePlayTotalLoad Error=ItemUse1_ 2147483647"; do
    grep -q -- "$text" "$log" || fail "no log line names $text"
  done
  grep -q "ranking file" "$log" && fail "the short ranking was treated as a failure"
  trap - EXIT
  echo "PASS: traces: $(cat "$work/trace.all" "$work/trace" | tr '\n' ' ')"
  exit 0
fi

game=${1:?usage: HostileFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
save_tool=${2:?usage: HostileFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
run_under_xvfb "$game" "$save_tool"
