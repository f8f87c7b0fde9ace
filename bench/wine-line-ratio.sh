#!/usr/bin/env bash
# The line ratio of k900.exe under Wine: a read and a write against the
# virtual radio paced to the 19200-baud line (radio-sim --pace), each
# session's time (from its trace: first frame to its end) against the line
# time of the bytes that crossed the line (10 bits a byte). The Linux tool
# does the same beside it. Wine's start is not counted. On a machine busy
# with other work the figures scatter (Wine's threads wait for the CPU on
# every byte); as root, `chrt -r 1 bash bench/wine-line-ratio.sh ...` keeps
# them steady.
#
#   bash bench/wine-line-ratio.sh K900_EXE LINUX_K900
#   (scripts/windows.sh builds build-windows/cli/k900.exe)
set -euo pipefail
EXE=$(readlink -f "$1")
K=$(readlink -f "$2")
W=$(mktemp -d)
export WINEPREFIX=$W/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR=$W/run XDG_DATA_HOME=$W/data XDG_STATE_HOME=$W/state
mkdir -m 0700 "$XDG_RUNTIME_DIR"
SIM=""
trap '[ -n "$SIM" ] && kill "$SIM" 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$W"' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p 60 >/dev/null 2>&1
wineboot -i >/dev/null 2>&1

"$K" radio-sim --name paced --pace --quiet >/dev/null 2>&1 &
SIM=$!
for _ in $(seq 300); do [ -e "$XDG_RUNTIME_DIR/k900-ports/paced" ] && break; sleep 0.1; done
PTY=$(readlink -f "$XDG_RUNTIME_DIR/k900-ports/paced")
ln -sfn "$PTY" "$WINEPREFIX/dosdevices/com5"

# figures WHAT TRACE: the session's time and its bytes, from the trace.
figures() {
  awk -v what="$1" '
    $2 == ">" || $2 == "<" { bytes += NF - 2 }
    $2 == "!" && $3 == "end:" { ms = $1 }
    END {
      line = bytes / 1920.0
      printf "%-28s measured %7.3f s   line time %7.3f s (%d bytes)   ratio %.3f\n", what, ms / 1000.0, line, bytes, ms / 1000.0 / line
    }' "$2"
}

"$K" read --port "$PTY" --output "$W/radio.qvd" --no-backup --trace "$W/l-read.trace" 2>/dev/null
figures "linux read" "$W/l-read.trace"
"$K" write --port "$PTY" "$W/radio.qvd" --no-backup --trace "$W/l-write.trace" 2>/dev/null
figures "linux write" "$W/l-write.trace"
cp "$W/radio.qvd" "$WINEPREFIX/drive_c/radio.qvd"
wine "$EXE" read --port COM5 --output 'C:\read.qvd' --no-backup --trace 'C:\w-read.trace' 2>/dev/null
figures "k900.exe under Wine, read" "$WINEPREFIX/drive_c/w-read.trace"
wine "$EXE" write --port COM5 'C:\radio.qvd' --no-backup --trace 'C:\w-write.trace' 2>/dev/null
figures "k900.exe under Wine, write" "$WINEPREFIX/drive_c/w-write.trace"
