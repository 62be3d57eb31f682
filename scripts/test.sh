#!/usr/bin/env bash
# Installs what the build needs, builds the engine with sanitizers and runs every test.
#
#   bash scripts/test.sh           AddressSanitizer and UndefinedBehaviorSanitizer build
#                                  (build/test), every test
#   bash scripts/test.sh --tsan    ThreadSanitizer build (build/tsan), the tests that run threads
#                                  (CTest label "threads") only
#
# ENGINE_TEST_TSAN=1 runs the ThreadSanitizer part after the usual one. It is a second build of
# most of the engine, so the default run leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."

usual=1
tsan=0
case "${1:-}" in
  "") ;;
  --tsan) usual=0; tsan=1 ;;
  *) echo "usage: $0 [--tsan]" >&2; exit 2 ;;
esac
[ "${ENGINE_TEST_TSAN:-0}" = 1 ] && tsan=1

bash scripts/install-deps.sh

if ((usual)); then
  cmake -S . -B build/test -G Ninja -DENGINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  cmake --build build/test
  ctest --test-dir build/test --output-on-failure -j "$(nproc)"
fi

if ((tsan)); then
  cmake -S . -B build/tsan -G Ninja -DENGINE_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
  # Only what the threaded tests need: their binaries bring the programs they start.
  mapfile -t targets < <(ctest --test-dir build/tsan -N -L threads 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
  cmake --build build/tsan --target "${targets[@]}"
  ctest --test-dir build/tsan --output-on-failure -L threads -j "$(nproc)"
fi
