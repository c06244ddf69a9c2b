#!/usr/bin/env bash
# Writes the companion's test pages again as Chromium writes them.
#
# Each page of tests/companion/pages/ in the old browser's form (NAME.html) is loaded in
# headless Chromium, and what the browser link copies from it, the document element's
# outerHTML (`--dump-dom`), is kept beside it as NAME.chromium.html. The parser tests read both
# and expect the same values from each.
#
# Run it here, not in CI, after changing a page:
#   apt-get install -y chromium      # Debian's package; once
#   scripts/chromium-pages.sh        # from the source tree's root
# then commit the .chromium.html files it wrote.
set -euo pipefail

cd "$(dirname "$0")/.."
pages=tests/companion/pages
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

for page in "$pages"/*.html; do
    case "$page" in *.chromium.html) continue ;; esac
    out="${page%.html}.chromium.html"
    # As root Chromium starts only without its sandbox; the rest keeps it from reaching out.
    chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$profile" --dump-dom "file://$PWD/$page" > "$out" 2>/dev/null
    echo "$out"
done
