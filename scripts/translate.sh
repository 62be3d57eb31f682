#!/usr/bin/env bash
# Installs what the engine needs, builds the translator and the default system dictionary, and
# translates English to Spanish: UTF-8 from FILE (or standard input) to standard output.
#
#   bash scripts/translate.sh [FILE]
#
# The build goes to build/release (ENGINE_BUILD_DIR to change it); its output goes to standard
# error, so that standard output holds the translation only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ENGINE_BUILD_DIR:-$root/build/release}"
{
  bash "$root/scripts/install-deps.sh"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF
  fi
  cmake --build "$build" --target translate system_dictionary
} 1>&2
exec "$build/tools/translate" --dictionary "$build/data/system.sdes" "$@"
