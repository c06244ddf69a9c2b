#!/usr/bin/env bash
# Checks that every #include "…" of a source folder names a header of its own rank or a lower
# one. Ranks, lowest first:
#   platform < core < operations < ui < shell < catalogue < goods < customer
#   < order/registration < order/review < order/shipping < intake/staging < intake/api
#   < intake/capture < intake/staged < stock < accounts < messaging < statistics < system
#   < companion < app
# A lower folder that needs a window of a higher one calls a named opener of ui/Openers.h.
#
#   scripts/check-includes.sh [source root]    (default: src beside this script)
#
# Prints each offending line as "file:line: #include … (folder may not include folder)" and
# exits 1 when there is one; an include of a file that lies in no ranked folder (Qt, the
# standard library, generated files) is not checked.
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
[ -d "$root" ] || { echo "check-includes: no folder $root" >&2; exit 2; }

ranks=(platform core operations ui shell catalogue goods customer
       order/registration order/review order/shipping intake/staging intake/api intake/capture
       intake/staged stock accounts messaging statistics system companion app)

# One pass over every include line: "file:line:text" in, offending lines out.
find "$root" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.c' \) -print0 |
    sort -z | xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    awk -v root="$root/" -v ranks="${ranks[*]}" '
        BEGIN { n = split(ranks, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
        # The ranked folder a path lies in, longest match first, so "order/review/x.h" is
        # order/review and not a folder named "order".
        function folder(path,    i, best) {
            best = ""
            for (i = 1; i <= n; ++i)
                if (index(path, names[i] "/") == 1 && length(names[i]) > length(best))
                    best = names[i]
            return best
        }
        {
            file = $0; sub(/:.*/, "", file)
            rest = substr($0, length(file) + 2)
            line = rest; sub(/:.*/, "", line)
            text = substr(rest, length(line) + 2)
            relative = substr(file, 1, length(root)) == root ? substr(file, length(root) + 1) : file
            own = folder(relative)
            if (own == "") next
            included = text; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
            target = folder(included)
            if (target == "" || rank[target] <= rank[own]) next
            sub(/^[ \t]+/, "", text)
            printf "%s:%s: %s (%s may not include %s)\n", relative, line, text, own, target
            failed = 1
        }
        END { exit failed }'
