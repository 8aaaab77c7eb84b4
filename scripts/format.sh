#!/usr/bin/env bash
# Formats the tracked C++ files with the repository's .clang-format.
#   scripts/format.sh          rewrites them in place
#   scripts/format.sh --check  changes nothing; lists every file that differs
#                              and fails when there is one (what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang-format

check=0
case "${1:-}" in
--check) check=1 ;;
"") ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

if [ $check -eq 0 ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
status=0
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" > /dev/null 2>&1 || {
        echo "format.sh: $f is not formatted (run scripts/format.sh)"
        status=1
    }
done
[ $status -eq 0 ] && echo "format.sh: ${#files[@]} files formatted"
exit $status
