#!/bin/sh
# Installs the web tests' node modules (playwright-core, pinned in
# package-lock.json) into tests/web/node_modules when they are missing; no
# browser is downloaded: the tests drive Debian's chromium. Exits 77 when
# npm is missing or cannot install them.
cd "$(dirname "$0")" || exit 1
[ -f node_modules/playwright-core/package.json ] && exit 0
if ! command -v npm >/dev/null 2>&1; then
  echo "SKIP: npm is not installed (scripts/deps.sh installs it)"
  exit 77
fi
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null 2>&1 || {
  echo "SKIP: npm cannot install playwright-core"
  exit 77
}
