#!/usr/bin/env bash
# The console in a real browser: a fresh PostgreSQL and Redis of its own (server/scripts/stack),
# the real voxarcade-server on loopback, and headless Chromium driven through playwright-core.
#   run.sh SERVER_BINARY OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:?server binary}; out=${2:?output folder}

chromium=${VOX_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [[ -z "$chromium" ]]; then
  echo "console test: no chromium on PATH (scripts/install-deps installs it)" >&2
  exit 1
fi
# The pinned playwright-core from the lock file; a copy already in place is reused.
if [[ ! -f "$here/node_modules/playwright-core/package.json" ]] ||
   ! cmp -s "$here/package-lock.json" "$here/node_modules/.package-lock.json" 2>/dev/null; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

rm -rf "$out"
mkdir -p "$out/screens"
# The stack folder must be reachable by the unprivileged user the database runs as.
stackdir=$(mktemp -d /tmp/vox-console-test.XXXXXX)
chmod 755 "$stackdir"
trap 'rm -rf "$stackdir"' EXIT
VOX_SERVER="$server" VOX_CHROMIUM="$chromium" VOX_OUT="$out" VOX_DATA="$stackdir/data" \
  "$root/server/scripts/stack" run "$stackdir/stack" -- node "$here/console.test.mjs"
