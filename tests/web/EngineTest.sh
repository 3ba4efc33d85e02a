#!/usr/bin/env bash
# Runs EngineTest.js in one engine (chromium, firefox or webkit) on a browser build: installs the
# pinned driver (npm ci) when it is missing or the lockfile changed; skips (exit 77) without a
# build, the engine, Xvfb (Firefox and WebKit show their windows on one) or node.
# usage: EngineTest.sh ENGINE BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=${1:?usage: EngineTest.sh ENGINE BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR}
web=${2:?usage} save_tool=${3:?usage} artefacts=${4:?usage}
if [ ! -f "$web/index.html" ]; then
  echo "SKIP: no browser build in $web (scripts/web-build makes it)"
  exit 77
fi
case $engine in
  chromium) needed=("${ZOODROP_CHROMIUM:-chromium}") ;;
  firefox) needed=("${ZOODROP_FIREFOX:-firefox-esr}" Xvfb) ;;
  webkit) needed=(WebKitWebDriver Xvfb) ;;
  *) echo "unknown engine $engine" >&2; exit 2 ;;
esac
for tool in node npm "${needed[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
bash "$here/InstallDriver.sh"
# Xvfb's notes on the display numbers it tried, and WebKit's on the session bus a test machine
# lacks, are not the test's.
exec node "$here/EngineTest.js" "$engine" "$web" "$save_tool" "$artefacts" \
  2> >(grep -v -e '^_XSERVTrans' -e 'Unable to get session D-Bus' -e '^$' >&2)
