#!/usr/bin/env bash
# End-to-end: the real game in a real window under Xvfb. A click on the start panel at about
# 1 s does nothing; clicks after 2 s load the menu scene; the window carries the desktop entry's
# class, and the next start opens it where and as large as it was left. The outcome is read from
# outside the process through the scene trace (--trace FILE) and xdotool. Skips (exit 77) when
# xvfb-run or xdotool are missing.
#
# usage: LogoStartTest.sh ZOODROP_BINARY
set -euo pipefail

if [ "${1:-}" = "--inside-display" ]; then
  shift
  game=$1 work=$2

  now_ms() { echo $(($(date +%s%N) / 1000000)); }
  fail() { echo "FAIL: $*" >&2; echo "--- trace:" >&2; cat "$work/trace" >&2 || true; exit 1; }
  # Polls the trace for a line for up to $2 seconds.
  wait_for_line() {
    local line=$1 seconds=$2 waited=0
    while ! grep -qx "$line" "$work/trace" 2>/dev/null; do
      sleep 0.1
      waited=$((waited + 1))
      [ "$waited" -ge $((seconds * 10)) ] && return 1
    done
    return 0
  }

  SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --trace "$work/trace" --window-scale 0.25 \
    >"$work/game.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT

  wait_for_line "scene Logo" 30 || fail "the logo scene did not start"
  started_ms=$(now_ms)
  window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  centre_x=$((WIDTH / 2)) centre_y=$((HEIGHT / 2))

  # About 1 s after the scene started: the start gate is still closed. The game clock never
  # runs ahead of the wall clock, so this click lands before 2 s of game time.
  left_ms=$((started_ms + 1000 - $(now_ms)))
  [ "$left_ms" -gt 0 ] && sleep "$(printf '%d.%03d' $((left_ms / 1000)) $((left_ms % 1000)))"
  xdotool mousemove --window "$window" "$centre_x" "$centre_y" click 1
  sleep 0.5
  if grep -qx "scene GameMenu" "$work/trace"; then
    fail "a click before 2 s started the menu"
  fi

  # After 2 s the gate opens; click again (retrying, in case frames are slow on this machine).
  sleep 1.5
  for attempt in $(seq 1 20); do
    xdotool mousemove --window "$window" "$centre_x" "$centre_y" click 1
    wait_for_line "scene GameMenu" 1 && break
  done
  grep -qx "scene GameMenu" "$work/trace" || fail "the menu scene did not load after the start click"

  # The desktop entry names the window's class; the window is moved and resized before the end.
  xdotool search --class example.zoodrop.ZooDrop | grep -qx "$window" ||
    fail "the window's class is not the desktop entry's StartupWMClass"
  xdotool windowmove "$window" 37 53 windowsize "$window" 300 533
  sleep 0.5

  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the game did not quit on SIGTERM"
  fi
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || { cat "$work/game.log" >&2; fail "the game exited with status $status"; }

  # The next start (no --window-scale) opens the window where and as large as it was.
  SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" >>"$work/game.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] || fail "no window appeared the second time"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$X,$Y,$WIDTH,$HEIGHT" = "37,53,300,533" ] || fail "the window came back at $X,$Y, $WIDTH x $HEIGHT"
  kill -TERM "$pid"
  wait "$pid" || true
  trap - EXIT
  echo "PASS: trace: $(tr '\n' ' ' <"$work/trace")"
  exit 0
fi

game=${1:?usage: LogoStartTest.sh ZOODROP_BINARY}
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside-display "$game" "$work"
