#!/usr/bin/env bash
# Checks that the C++ files changed since the tree was last formatted as a whole
# (the last commit that touched .clang-format) follow .clang-format. Quiet when
# they do; names each file that does not and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh tests
base=$(git log -1 --format=%H -- .clang-format)
mapfile -t changed < <(
  { git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
    git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
unformatted=()
for file in "${changed[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
  echo "Not formatted as .clang-format asks (run clang-format -i on them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
