#!/usr/bin/env bash
# Runs BrowserTest.js on a browser build: installs the pinned driver (npm ci) when it is missing
# or the lockfile changed, skips (exit 77) without a build, Chromium or node.
# usage: BrowserTest.sh BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=${1:?usage: BrowserTest.sh BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR}
save_tool=${2:?usage} artefacts=${3:?usage}
if [ ! -f "$web/index.html" ]; then
  echo "SKIP: no browser build in $web (scripts/web-build makes it)"
  exit 77
fi
for tool in node npm "${ZOODROP_CHROMIUM:-chromium}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
bash "$here/InstallDriver.sh"
exec node "$here/BrowserTest.js" "$web" "$save_tool" "$artefacts"
