#!/usr/bin/env bash
# End-to-end: a cloud load that meets a damaged entry changes nothing, in the real game in a real
# window under Xvfb, with a folder as the player's cloud.
#  1. with totals and a ranking in place, save to the cloud from the settings popup (the first OK
#     signs in, the second saves), quit;
#  2. other totals and another ranking in the files, start again, switch the language to Korean
#     and save the settings: the local data now differ from the cloud's in all three;
#  3. damage the cloud's fourth ranking row (its payload is cut off), load from the cloud: the
#     load fails with one line in the error log, Close does not reload the menu;
#  4. write from memory what the menu can write (the settings, the totals through a shop grant)
#     and quit: the language, the totals and the ranking are the local ones, dumped with
#     zoodrop-save.
# Skips (exit 77) when xvfb-run or xdotool are missing.
#
# usage: CloudLoadTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY
set -euo pipefail
script=$0
source "$(dirname "$0")/E2eCommon.sh"

SCALE_NUM=1 SCALE_DEN=4

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 save_tool=$2 work=$3
  data="$work/data/Data"
  cloud="$work/cloud"
  game_args=(--cloud-dir "$cloud" --player Tester)

  open_settings() { click_canvas -570 1130; }
  cloud_ok() { click_canvas -250 -360 1; }
  cloud_close() { click_canvas 250 -360; }

  trap 'kill "$pid" 2>/dev/null || true' EXIT
  save_file_names play=PlaySettingFile totals=GamePlayTotalFile rank=RankFile

  # Totals and a full ranking as JSON for zoodrop-save; $1 sets their scores apart.
  write_local() {
    python3 - "$work" "$1" <<'PY'
import json, sys
work, base = sys.argv[1], float(sys.argv[2])
totals = {"Score_": base, "RescueTot_": base / 10, "MaxValue_": 9, "NextValue1_": -1, "NextValue2_": -1,
          "ItemUse1_": 5, "ItemUse2_": 5, "ItemUse3_": 5, "ItemUse4_": 5, "PlayRescueCount_": [1.0] * 23}
date = {"ticks": 638712864000000000, "kind": "Local"}
ranking = [{"members": {"RescueCnt": 10.0 - i, "Score": base - 50 * i, "MaxValue_": 9, "CurrPlay": False,
                        "WDate": date}} for i in range(10)]
json.dump({"members": totals}, open(f"{work}/totals.json", "w"))
json.dump(ranking, open(f"{work}/ranking.json", "w"))
PY
    mkdir -p "$data"
    "$save_tool" write totals "$data/$totals" <"$work/totals.json"
    "$save_tool" write ranking "$data/$rank" <"$work/ranking.json"
  }

  # 1. Save to the cloud: all twelve entries arrive.
  write_local 1000
  start_to_menu
  open_settings
  click_canvas 260 410   # English: the settings file, so that the settings take part
  click_canvas 0 -660    # BtnSaveSetting
  open_settings
  click_canvas -265 -400 # BtnCloudSave
  cloud_ok               # signs in only
  cloud_ok               # saves
  saves="$cloud/players/Tester/saves"
  for _ in $(seq 1 50); do
    [ "$(find "$saves" -name '*.json' 2>/dev/null | wc -l)" -ge 12 ] && break
    sleep 0.2
  done
  entries=$(find "$saves" -name '*.json' 2>/dev/null | wc -l)
  [ "$entries" -eq 12 ] || fail "the cloud save sent $entries entries"
  cloud_close
  quit_from_menu

  # 2. The local data now differ from the cloud's.
  write_local 2000
  start_to_menu
  open_settings
  click_canvas -260 410 # Korean
  click_canvas 0 -660   # BtnSaveSetting
  [ "$(member $play "j['members']['LangSelect']")" = 1 ] || fail "the Korean choice was not saved"
  ranking_before=$("$save_tool" dump "$data/$rank")

  # 3. A damaged fourth ranking row in the cloud, then a load.
  python3 - "$saves/RgSz5lPeRhu8Lkv3ouNx5S04.icfg" <<'PY' || fail "could not damage the cloud entry"
import base64, glob, json, sys
versions = glob.glob(sys.argv[1] + "/*.json")
assert versions, "no version of the fourth row"
for path in versions:
    with open(path) as f:
        version = json.load(f)
    version["data"] = base64.b64encode(b'{"RescueCnt":4,"Score":').decode()
    with open(path, "w") as f:
        json.dump(version, f)
PY
  menus_before=$(count_lines "scene GameMenu")
  open_settings
  click_canvas 265 -400 # BtnCloudLoad
  cloud_ok              # signs in only (a new run)
  cloud_ok              # loads
  for _ in $(seq 1 50); do
    grep -q "CloudSave::OnSavedGameDataRead Error=" "$data/ErrorLog.log" 2>/dev/null && break
    sleep 0.2
  done
  grep -q "CloudSave::OnSavedGameDataRead Error=" "$data/ErrorLog.log" 2>/dev/null ||
    fail "the damaged entry left no line in the error log"
  sleep 0.5
  cloud_close
  sleep 1
  [ "$(count_lines "scene GameMenu")" = "$menus_before" ] || fail "Close reloaded the menu: the load was taken as a success"

  # 4. What is in memory goes to the files: nothing of the cloud's may be among it.
  click_canvas 215 -590 # the shop tile
  click_canvas 0 500    # its first panel: a grant writes the totals
  click_canvas 0 -880   # the shop's close button
  open_settings
  click_canvas 0 -660 # BtnSaveSetting
  quit_from_menu
  [ "$(member $play "j['members']['LangSelect']")" = 1 ] || fail "the failed load changed the language"
  [ "$(member $totals "j['members']['Score_']")" = 2000.0 ] || fail "the failed load changed the totals"
  [ "$("$save_tool" dump "$data/$rank")" = "$ranking_before" ] || fail "the failed load changed the ranking"
  trap - EXIT
  echo "PASS: the failed cloud load changed nothing; error log: $(grep -c Error= "$data/ErrorLog.log") line(s)"
  exit 0
fi

game=${1:?usage: CloudLoadTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
save_tool=${2:?usage: CloudLoadTest.sh ZOODROP_BINARY ZOODROP_SAVE_BINARY}
run_under_xvfb "$game" "$save_tool"
