#!/usr/bin/env bash
# Idle benchmark: the CPU the game takes in a window while nothing happens, from /proc (user and
# system time of the whole process, every thread), on the menu and on a settled play screen for
# 10 s each, next to a bare SDL window of the same size presenting at 60 Hz. Goals: at most 2 %
# of a core and at most 0.3 times the bare window. Without a display it runs itself under Xvfb.
# More than one game binary may be given (a build before a change, one after): each is measured
# in the same run, alternating with the bare window.
#
# usage: bench_idle.sh BARE_WINDOW_BINARY GAME_BINARY [GAME_BINARY...]
set -euo pipefail
seconds=${BENCH_IDLE_SECONDS:-10}
scale_num=1 scale_den=4 # the window shows the 1440 x 2560 virtual screen at a quarter

if [ -z "${DISPLAY:-}" ] && [ -z "${BENCH_IDLE_INSIDE:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "bench_idle: no display and no xvfb-run"; exit 1; }
  BENCH_IDLE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "bench_idle: xdotool is needed to reach the menu"; exit 1; }
bare=$1; shift
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU of process $1 over $seconds, in percent of one core.
cpu_percent() {
  local t0 t1 s0 s1
  t0=$(ticks "$1"); s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks "$1"); s1=$(date +%s.%N)
  echo "($t1 - $t0) * 100 / $(getconf CLK_TCK) / ($s1 - $s0)" | bc -l
}
click_canvas() {
  xdotool mousemove --window "$window" $(( (720 + $1) * scale_num / scale_den )) $(( (1280 - $2) * scale_num / scale_den )) click 1
  sleep "${3:-0.4}"
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }

measure_bare() {
  "$bare" $((1440 * scale_num / scale_den)) $((2560 * scale_num / scale_den)) &
  pid=$!
  sleep 1
  cpu_percent "$pid"
  stop
}

# Prints "MENU PLAY" percentages for game binary $1.
measure_game() {
  rm -rf "$work/data" "$work/trace"
  LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy "$1" --data-dir "$work/data" --trace "$work/trace" \
    --window-scale "$(echo "$scale_num / $scale_den" | bc -l)" >"$work/game.log" 2>&1 &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  sleep 2.2
  for _ in $(seq 1 30); do
    grep -q "scene GameMenu" "$work/trace" 2>/dev/null && break
    click_canvas 0 0 1
  done
  grep -q "scene GameMenu" "$work/trace" || { echo "bench_idle: the menu did not load" >&2; stop; echo "- -"; return; }
  sleep 1.5
  local menu play
  menu=$(cpu_percent "$pid")
  click_canvas 0 -250 1.5 # the start button
  click_canvas 530 880 2  # the first game's help: its close button
  grep -q "scene GamePlay" "$work/trace" || { echo "bench_idle: the play screen did not load" >&2; }
  play=$(cpu_percent "$pid")
  stop
  echo "$menu $play"
}

printf "%-48s %10s %10s %10s %s\n" "binary" "menu %" "play %" "bare %" "vs bare (menu, play)"
for game in "$@"; do
  bare_cpu=$(measure_bare)
  read -r menu play <<<"$(measure_game "$game")"
  verdict() { echo "$1 <= 2 && $1 <= 0.3 * $bare_cpu" | bc -l | sed 's/1/met/;s/0/NOT met/'; }
  printf "%-48s %10.2f %10.2f %10.2f   %.2fx %.2fx   goal (<= 2 %%, <= 0.3x bare): menu %s, play %s\n" "$game" \
    "$menu" "$play" "$bare_cpu" "$(echo "$menu / $bare_cpu" | bc -l)" "$(echo "$play / $bare_cpu" | bc -l)" \
    "$(verdict "$menu")" "$(verdict "$play")"
done
