#!/usr/bin/env bash
# Installs what the build needs, builds the engine with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DENGINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
