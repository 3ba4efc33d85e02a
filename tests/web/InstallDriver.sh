#!/usr/bin/env bash
# Installs the browser driver pinned by package-lock.json (npm ci) into tests/web/node_modules
# when it is missing or the lockfile changed since.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.zoodrop-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund --loglevel=error >&2
  cp package-lock.json "$stamp"
fi
