#!/usr/bin/env bash
# Every C++ file of the project is as clang-format lays it out with the project's .clang-format.
# Usage: check_format.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(find core forms editor shell tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
    echo "Some files are not formatted; 'make format' formats them." >&2
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
