#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ source of ours is not in the house style (.clang-format).
# Fix with: clang-format -i <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -d '' files < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
clang-format --dry-run --Werror "${files[@]}"
echo "All ${#files[@]} C++ files keep the house style."
