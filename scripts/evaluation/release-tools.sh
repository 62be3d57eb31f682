# Sourced by the scoring scripts: builds (or finds) what they translate with, in a Release build
# folder, and sets
#   TRANSLATE_LINES    the translate-lines tool (tools/TranslateLines.cpp)
#   SYSTEM_DICTIONARY  the build's default system dictionary
# The folder is build/release (ENGINE_BUILD_DIR to change it), the one scripts/translate.sh uses;
# it is configured as that script configures it when it holds no build yet, and only the two
# targets and the computing-terms dictionary (data/computing.tdes) are built, so a run after a
# change rebuilds what the change touched. The build's output goes to standard error.
# ENGINE_TRANSLATE_LINES and ENGINE_SYSTEM_DICTIONARY name a tool and a dictionary to use instead
# (nothing is built then).
# shellcheck shell=bash
engine_release_tools() {
  local root="$1"
  if [ -n "${ENGINE_TRANSLATE_LINES:-}" ]; then
    TRANSLATE_LINES="$ENGINE_TRANSLATE_LINES"
    SYSTEM_DICTIONARY="${ENGINE_SYSTEM_DICTIONARY:-}"
    [ -x "$TRANSLATE_LINES" ] || { echo "ENGINE_TRANSLATE_LINES: $TRANSLATE_LINES is not a program" >&2; return 1; }
    [ -n "$SYSTEM_DICTIONARY" ] || { echo "ENGINE_TRANSLATE_LINES needs ENGINE_SYSTEM_DICTIONARY" >&2; return 1; }
    return 0
  fi
  local build="${ENGINE_BUILD_DIR:-$root/build/release}"
  {
    if [ ! -f "$build/build.ninja" ]; then
      local launcher=()
      if command -v ccache > /dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
      fi
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF "${launcher[@]}"
    fi
    cmake --build "$build" --target translate-lines system_dictionary computing_dictionary -j "${ENGINE_BUILD_JOBS:-3}"
  } 1>&2 || { echo "building the translator in $build failed (scripts/install-deps.sh installs what the build needs)" >&2; return 1; }
  TRANSLATE_LINES="$build/tools/translate-lines"
  SYSTEM_DICTIONARY="$build/data/system.sdes"
}
