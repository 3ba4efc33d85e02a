# Shared helpers of the end-to-end scripts; sourced, not run. The scripts set $game, $work,
# $data (the game's Data folder), $save_tool where they read save files, and $window/$pid
# once the game runs. The window shows the 1440 x 2560 virtual screen at SCALE_NUM/SCALE_DEN.

SCALE_NUM=${SCALE_NUM:-1} SCALE_DEN=${SCALE_DEN:-4}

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
# Sets each named variable to a save file's name in the Data folder, as the game defines it in
# SaveFiles.h: save_file_names board=BoardImageFile totals=GamePlayTotalFile
save_file_names() {
  local header pair name
  header="$(dirname "${BASH_SOURCE[0]}")/../../src/state/SaveFiles.h"
  for pair in "$@"; do
    name=$(sed -n "s|.* ${pair#*=} = \"/\(.*\)\";|\1|p" "$header")
    [ -n "$name" ] || fail "SaveFiles.h defines no ${pair#*=}"
    printf -v "${pair%%=*}" '%s' "$name"
  done
}
# A member of a save file, through the save-file inspector. $2 is a Python expression on `j`.
member() {
  "$save_tool" dump "$data/$1" | python3 -c "import json,sys; j=json.load(sys.stdin); print($2)"
}
# Clicks canvas point ($1, $2) (origin at the centre, y up), then pauses $3 s for the frame loop.
click_canvas() {
  local wx=$(( (1440 / 2 + $1) * SCALE_NUM / SCALE_DEN )) wy=$(( (2560 / 2 - $2) * SCALE_NUM / SCALE_DEN ))
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
  sleep "${3:-0.4}"
}
# Starts a run of the game (English device, with the flags in the array game_args if set) and
# brings it to the menu; the start panel opens 2 s after the logo scene. Each run writes its trace
# anew; earlier ones go to trace.all. Arguments are more VAR=value settings of the game's
# environment (LD_PRELOAD=..., say).
start_to_menu() {
  [ -f "$work/trace" ] && cat "$work/trace" >>"$work/trace.all"
  rm -f "$work/trace"
  env "$@" LANG=en_US.UTF-8 LANGUAGE=en SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --trace "$work/trace" \
    --window-scale 0.25 ${game_args[@]+"${game_args[@]}"} >>"$work/game.log" 2>&1 &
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
# Quits through the menu's quit popup and waits for the process to end by itself, with status 0.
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
# The outer half of a script: skip without the tools, then run "$0 --inside-display ARGS WORK"
# under a fresh X server.
run_under_xvfb() {
  for tool in xvfb-run xdotool python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" --inside-display "$@" "$work"
}
