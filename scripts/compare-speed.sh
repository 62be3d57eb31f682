#!/usr/bin/env bash
# Measures the CPU time of our translate command and of the peer system (apertium eng-spa) on the
# same real text, alternating the two so that the machine's load falls on both alike, and prints
# each run and the medians. CPU time is user plus system time of the command and every process
# it waits for (the peer is a pipeline of processes; its pipes cost system time).
#
#   bash scripts/compare-speed.sh [RUNS] [TEXT]
#
# TEXT defaults to the licences every Debian machine installs (/usr/share/common-licenses, read
# at run time). Ours is build/release/tools/translate -j 1 (ENGINE_BUILD_DIR to change the build
# folder); the command must have been built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
runs="${1:-5}"
build="${ENGINE_BUILD_DIR:-$root/build/release}"
ours="$build/tools/translate"
[ -x "$ours" ] || { echo "compare-speed: $ours is not built" >&2; exit 2; }
command -v apertium >/dev/null || { echo "compare-speed: apertium is not installed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "compare-speed: /usr/bin/time is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ $# -ge 2 ]; then
  [ -r "$2" ] || { echo "compare-speed: cannot read $2" >&2; exit 2; }
  cp "$2" "$work/text"
else
  cat /usr/share/common-licenses/* > "$work/text"
fi
words=$(wc -w < "$work/text")

for ((i = 1; i <= runs; i++)); do
  /usr/bin/time -f "%U %S" -o "$work/ours.$i" "$ours" -j 1 < "$work/text" > /dev/null 2>&1
  /usr/bin/time -f "%U %S" -o "$work/peer.$i" apertium -u eng-spa < "$work/text" > /dev/null 2>&1
done

python3 - "$work" "$runs" "$words" <<'EOF'
import statistics, sys
work, runs, words = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def times(name):
    rows = [open(f"{work}/{name}.{i}").read().split()[-2:] for i in range(1, runs + 1)]
    return [(float(u), float(s)) for u, s in rows]
ours, peer = times("ours"), times("peer")
print(f"{words} words, {runs} runs each, alternated; seconds as user + system = CPU")
for i, (o, p) in enumerate(zip(ours, peer), 1):
    print(f"run {i}: ours {o[0]:.2f} + {o[1]:.2f} = {sum(o):.2f}   peer {p[0]:.2f} + {p[1]:.2f} = {sum(p):.2f}")
mo = statistics.median(sum(o) for o in ours)
mp = statistics.median(sum(p) for p in peer)
mou = statistics.median(o[0] for o in ours)
mpu = statistics.median(p[0] for p in peer)
print(f"median CPU: ours {mo:.2f} s ({words / mo:,.0f} words per CPU-second), peer {mp:.2f} s: {mp / mo:.2f} times less")
print(f"median user time alone: ours {mou:.2f} s, peer {mpu:.2f} s: {mpu / mou:.2f} times less")
EOF
