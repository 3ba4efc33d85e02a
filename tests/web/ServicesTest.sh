#!/usr/bin/env bash
# End-to-end: the game server with two browser "devices" and a desktop game, once on SQLite and
# once on PostgreSQL (a server of its own, initdb into a temporary folder, as nobody when run as
# root). The desktop game (a real window under Xvfb, clicked with xdotool) signs in from the
# ranking popup's leaderboard button, which reports its best score of 3,000, saves to the cloud,
# and prints a transfer code (--transfer-code). ServicesBrowser.js then opens the page served by
# zoodrop-server in headless Chromium twice: one profile names itself "Ann" and reports 2,000, the
# other links itself to the desktop's account by the code and loads the desktop's cloud save.
# The board the server hands out then holds both players, and every device was shown it.
#
# Skips (exit 77) with its reason: no zoodrop-server in this build tree, no browser build, no
# Chromium, node, xvfb-run or xdotool. PostgreSQL's round is skipped (with a line) without its
# server binaries.
#
# usage: ServicesTest.sh SERVER_BINARY GAME_BINARY SAVE_TOOL BUILD_WEB_DIR ARTEFACT_DIR
set -euo pipefail
script=$0
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/E2eCommon.sh"
SCALE_NUM=1 SCALE_DEN=4
pg_bin=${ZOODROP_PG_BIN:-/usr/lib/postgresql/15/bin}

if [ "${1:-}" = "--inside-display" ]; then
  shift
  server_bin=$1 game=$2 save_tool=$3 web=$4 artefacts=$5 work=$6
  mkdir -p "$artefacts"
  save_file_names ranking=RankFile

  api() { curl -sS --max-time 10 "$@"; }
  start_server() { # $1: the round's name, then the server's own options
    local round=$1
    shift
    rm -f "$work/ready"
    # The rounds' best scores come from ranking files made here, with no game behind them: the
    # server counts them unverified.
    "$server_bin" --port 0 --data-dir "$work/$round-server" --web-root "$web" --ready-file "$work/ready" \
      --rate-limit-scale 0 --require-verified-scores=false "$@" >>"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 100); do
      [ -s "$work/ready" ] && break
      sleep 0.1
    done
    [ -s "$work/ready" ] || fail "zoodrop-server did not start: $(tail -5 "$work/server.log")"
    url=$(head -n 1 "$work/ready")
    url=${url%/}
  }
  stop_server() { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  board_has() { # name score
    api "$url/v1/leaderboards/zoodrop_top_score?period=all&limit=25" |
      python3 -c "import json,sys; b=json.load(sys.stdin); sys.exit(0 if any(e['displayName']=='$1' and e['score']==$2 for e in b['entries']) else 1)"
  }
  wait_for_board() {
    for _ in $(seq 1 100); do
      board_has "$1" "$2" && return 0
      sleep 0.1
    done
    return 1
  }
  start_desktop() { # the menu of a desktop run against the round's server
    [ -f "$work/trace" ] && cat "$work/trace" >>"$work/trace.all"
    rm -f "$work/trace"
    LANG=en_US.UTF-8 LANGUAGE=en SDL_AUDIODRIVER=dummy "$game" --data-dir "$data_root" --trace "$work/trace" \
      --window-scale 0.25 --services-url "$url" --player-name Desk >>"$work/game.log" 2>&1 &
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
  }
  stop_desktop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }

  round() { # $1: sqlite or postgresql, then the server's options
    local name=$1
    shift
    echo "round $name"
    start_server "$name" "$@"
    data_root="$work/$name-desktop"
    data="$data_root/Data"
    mkdir -p "$data"
    python3 -c 'import json; print(json.dumps([{"members": {"RescueCnt": 12.0, "Score": 3000.0, "MaxValue_": 9, "CurrPlay": False, "WDate": {"ticks": 638712864000000000, "kind": "Local"}}}]))' |
      "$save_tool" write ranking "$data/$ranking"

    # 1. The desktop signs in with the leaderboard button: its best score is reported first.
    start_desktop
    click_canvas -215 -590 0.8 # the ranking tile
    click_canvas 530 870 2     # the online leaderboard
    wait_for_board Desk 3000 || fail "the desktop's score is not on the server's board"
    import -window "$window" "$artefacts/$name-desktop-leaderboard.png" 2>/dev/null || true
    stop_desktop

    # 2. The next run is signed in silently and saves to the cloud.
    start_desktop
    click_canvas -570 1130 # the gear: settings
    click_canvas -265 -400 # Save to cloud
    click_canvas -250 -360 4 # its OK
    stop_desktop
    local account token saves
    account="$data_root/Services/$(ls "$data_root/Services")/account.json"
    [ "$(stat -c %a "$account")" = 600 ] || fail "the desktop's account file is not private"
    token=$(python3 -c "import json,sys; a=json.load(open('$account')); print(json.dumps({'deviceId': a['deviceId'], 'deviceSecret': a['deviceSecret']}))" |
      api -H 'Content-Type: application/json' -d @- "$url/v1/sessions" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')
    saves=$(api -H "Authorization: Bearer $token" "$url/v1/saves")
    python3 -c "import json,sys; sys.exit(0 if json.loads(sys.argv[1])['saves'] else 1)" "$saves" ||
      fail "the desktop's cloud save is not on the server: $saves"

    # 3. A transfer code for the phone.
    local code
    LANGUAGE=en SDL_AUDIODRIVER=dummy "$game" --offscreen --frames 400 --data-dir "$data_root" \
      --services-url "$url" --transfer-code >"$work/code.txt" 2>>"$work/game.log" || true
    code=$(sed -n 's/^transfer code: \([A-Z0-9-]*\).*/\1/p' "$work/code.txt")
    [ -n "$code" ] || fail "no transfer code: $(cat "$work/code.txt")"

    # 4. Two browser profiles.
    node "$here/ServicesBrowser.js" "$url" "$code" "$save_tool" "$artefacts/$name" "$data/$ranking" ||
      fail "the browser devices failed (round $name)"
    board_has Desk 3000 && board_has Ann 2000 || fail "the board lacks a device's score"
    stop_server
  }

  round sqlite
  if [ -x "$pg_bin/initdb" ] && [ -x "$pg_bin/postgres" ]; then
    pg=$(mktemp -d /tmp/zoodrop-pg.XXXXXX) # outside $work, which only its owner may enter
    mkdir -p "$pg/socket"
    as=()
    if [ "$(id -u)" -eq 0 ]; then
      chown -R nobody:nogroup "$pg"
      as=(runuser -u nobody --)
    fi
    "${as[@]}" "$pg_bin/initdb" -D "$pg/data" -U zoodrop --auth=trust -E UTF8 --no-sync >"$work/initdb.log" 2>&1 ||
      fail "initdb failed: $(tail -5 "$work/initdb.log")"
    pg_port=$((20000 + RANDOM % 20000))
    "${as[@]}" "$pg_bin/postgres" -D "$pg/data" -k "$pg/socket" -p "$pg_port" -c listen_addresses= -c fsync=off \
      >"$work/postgres.log" 2>&1 &
    pg_pid=$!
    # A fast shutdown goes to the postmaster itself: runuser does not pass signals on.
    stop_postgres() {
      local postmaster
      postmaster=$(head -n 1 "$pg/data/postmaster.pid" 2>/dev/null || true)
      [ -n "$postmaster" ] && kill -INT "$postmaster" 2>/dev/null || true
      wait "$pg_pid" 2>/dev/null || true
      rm -rf "$pg"
    }
    trap stop_postgres EXIT
    for _ in $(seq 1 100); do
      [ -S "$pg/socket/.s.PGSQL.$pg_port" ] && break
      sleep 0.1
    done
    sleep 0.5
    round postgresql --database "postgresql://zoodrop@/postgres?host=$pg/socket&port=$pg_port"
    stop_postgres
    trap - EXIT
  else
    echo "round postgresql skipped: no PostgreSQL server binaries in $pg_bin"
  fi
  echo "PASS: two browser profiles and the desktop game share one board and a cloud save"
  exit 0
fi

server_bin=${1:-} game=${2:?usage: ServicesTest.sh SERVER GAME SAVE_TOOL WEB ARTEFACTS} save_tool=${3:?usage}
web=${4:?usage} artefacts=${5:?usage}
if [ -z "$server_bin" ] || [ ! -x "$server_bin" ]; then
  echo "SKIP: this build tree has no zoodrop-server (the game server's target), so there is nothing to play against"
  exit 77
fi
if [ ! -f "$web/index.html" ]; then
  echo "SKIP: no browser build in $web (scripts/web-build makes it)"
  exit 77
fi
for tool in node npm curl "${ZOODROP_CHROMIUM:-chromium}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
bash "$here/InstallDriver.sh"
run_under_xvfb "$server_bin" "$game" "$save_tool" "$web" "$artefacts"
