#!/usr/bin/env bash
# End-to-end: the real game on a stored game whose side files are damaged, in a real window
# under Xvfb:
#  - an undo count file that holds no record,
#  - a board image with one bad entry (a piece beyond the pool) below a sound one,
#  - totals written with padding after the end record (another writer's form),
#  - a ranking whose rows lack a member (refused: the game writes its own table at the menu).
#  1. start, continue the stored game (score 5000, 34 rescued), drop an animal, back to the
#     menu, quit;
#  2. the refused ranking, kept beside as its .refused copy, mended with zoodrop-save and put
#     back; start again, open the game, back to the menu, quit.
# After each run the files are dumped with zoodrop-save: the game went on from its score and
# animals (only the bad entry's position was left free), the totals were read as stored, and
# after the mend the old ranking rows are back beside the game's own. Skips (exit 77) when
# xvfb-run or xdotool are missing.
#
# usage: DamagedFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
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

  # The bottom row 1 2 1 2 1 with a 3 above its middle; the middle entry names piece 99.
  mkdir -p "$data"
  python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
cells = []
for i in range(35):
    col, row = i % 5, i // 5
    taken = row == 0 or i == 7
    value = 3 if i == 7 else 1 + col % 2
    cells.append({"members": {"BeadCellidx_": i, "Aidx_": (99 if i == 2 else i) if taken else -1,
                              "Value_": value if taken else -1, "row_": row, "col_": col,
                              "x_": -400.0 + 200 * col, "y_": -705.0 + 200 * row, "Score_": -1.0,
                              "state_": 1 if taken else 0}})
counts = [0.0] * 23
counts[0], counts[1] = 30.0, 4.0
record = {"Score_": 5000.0, "RescueTot_": 34.0, "MaxValue_": 3, "NextValue1_": 5, "NextValue2_": 1,
          "ItemUse1_": 4, "ItemUse2_": 4, "ItemUse3_": 4, "ItemUse4_": 4, "PlayRescueCount_": counts}
totals = dict(record, Score_=9000.0, RescueTot_=500.0, NextValue1_=-1, NextValue2_=-1, ItemUse1_=7,
              PlayRescueCount_=[500.0] + [0.0] * 22)
date = {"ticks": 638712864000000000, "kind": "Local"}
ranking = [{"members": {"RescueCnt": r, "Score": s, "MaxValue_": 9, "CurrPlay": False, "WDate": date}}
           for r, s in ((300.0, 9000.0), (150.0, 7000.0))]
for name, value in (("board", cells), ("record", {"members": record}), ("totals", {"members": totals}),
                    ("ranking", ranking)):
    json.dump(value, open(f"{work}/{name}.json", "w"))
PY
  "$save_tool" write board "$data/$board" <"$work/board.json"
  "$save_tool" write game-record "$data/$record" <"$work/record.json"
  "$save_tool" write totals "$data/$totals" <"$work/totals.json"
  "$save_tool" write ranking "$data/$ranking" <"$work/ranking.json"
  printf 'not a record' >"$data/$undo"
  printf '\0\0\0\0' >>"$data/$totals"
  # A member renamed in every row: the stream is sound, the game cannot take its rows.
  python3 - "$data/$ranking" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
assert data.count(b"RescueCnt") == 1
open(path, "wb").write(data.replace(b"RescueCnt", b"RescueCnX"))
PY
  cp "$data/$ranking" "$work/planted-ranking"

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

  trap 'kill "$pid" 2>/dev/null || true' EXIT

  # Run 1: the stored game goes on despite its damaged undo count and board entry.
  start_to_menu
  open_game
  click_canvas 530 880 # the first game's help opened by itself: its close button
  drop 4
  back_to_menu
  quit_from_menu

  python3 - "$("$save_tool" dump "$data/$board")" "$("$save_tool" dump "$data/$record")" \
    "$("$save_tool" dump "$data/$undo")" "$("$save_tool" dump "$data/$totals")" <<'PY' || fail "the game was not kept"
import json, sys
board, record, undo, totals = (json.loads(a) for a in sys.argv[1:])
pieces = {e["members"]["BeadCellidx_"]: e["members"]["Value_"] for e in board["elements"]
          if e and e["members"]["Aidx_"] >= 0}
record, totals = record["members"], totals["members"]
print(f"after the first run: animals {sorted(pieces.items())}, score {record['Score_']}, "
      f"rescued {record['RescueTot_']}, undo {undo['members']['m_value']}, totals rescued {totals['RescueTot_']}")
assert record["Score_"] >= 5000 and record["RescueTot_"] >= 34, "the game record"
assert len(pieces) == 6, "four animals of the bottom row, the 3 above the bad entry, the dropped one"
assert 3 in pieces.values() and 5 in pieces.values(), "the sound entry after the bad one, the dropped animal"
assert 0 <= undo["members"]["m_value"] <= 10, "undo count"
assert totals["RescueTot_"] == 500 and totals["ItemUse1_"] == 7, "the padded totals were read as stored"
PY
  log="$data/ErrorLog.log"
  grep -q "ClsPlay::FileGamePlayDataLoad=board image entries left free: board image entry 2 names piece 99" "$log" \
    || fail "no log line names the bad board entry"
  grep -q "ClsPlay::FileGamePlayInfoLoad=" "$log" || fail "no log line names the undo count"
  grep -q "FileGamePlayTotalLoad" "$log" && fail "the padded totals were refused"
  grep -q "ClsPlayMenu::FileRankLoad=.*kept as $data/$ranking.refused" "$log" \
    || fail "the refused ranking's line does not name its copy"
  cmp -s "$work/planted-ranking" "$data/$ranking.refused" || fail "the refused copy is not the planted ranking"

  # The mend: the refused rows dumped, their member named again, put beside the game's own row.
  "$save_tool" dump "$data/$ranking.refused" >"$work/refused.json" || fail "the refused copy cannot be dumped"
  "$save_tool" dump "$data/$ranking" >"$work/current.json"
  python3 - "$work/refused.json" "$work/current.json" >"$work/mended.json" <<'PY'
import json, sys
refused = json.loads(open(sys.argv[1]).read().replace('"RescueCnX"', '"RescueCnt"'))
current = json.load(open(sys.argv[2]))
rows = [r for r in refused["elements"] + current["elements"] if r["members"]["Score"] > 0]
rows.sort(key=lambda r: -r["members"]["Score"])
empty = dict(current["elements"][-1], members=dict(current["elements"][-1]["members"], Score=0.0, RescueCnt=0.0,
                                                   MaxValue_=0, CurrPlay=False))
json.dump((rows + [empty] * 10)[:10], sys.stdout)
PY
  "$save_tool" write ranking "$data/$ranking" <"$work/mended.json" || fail "the mended ranking was refused by the tool"

  # Run 2: the mended ranking is read; the game goes on.
  lines_before=$(grep -c "FileRankLoad=" "$log" || true)
  start_to_menu
  open_game
  back_to_menu
  quit_from_menu
  [ "$(grep -c "FileRankLoad=" "$log" || true)" = "$lines_before" ] || fail "the mended ranking was refused"
  python3 - "$("$save_tool" dump "$data/$ranking")" <<'PY' || fail "ranking rows were lost"
import json, sys
rows = [r["members"] for r in json.loads(sys.argv[1])["elements"]]
scores = [r["Score"] for r in rows]
print(f"after the mend and the second run: ranking {scores}")
assert scores[:2] == [9000.0, 7000.0], "the refused rows are back"
assert any(r["CurrPlay"] and r["Score"] >= 5000 for r in rows), "the game's own row"
PY
  trap - EXIT
  echo "PASS: traces: $(cat "$work/trace.all" "$work/trace" | tr '\n' ' ')"
  exit 0
fi

game=${1:?usage: DamagedFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
save_tool=${2:?usage: DamagedFilesTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
run_under_xvfb "$game" "$save_tool"
