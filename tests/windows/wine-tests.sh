#!/usr/bin/env bash
# k900.exe under Wine against the Linux build: the same bytes, backups, ledger
# lines, messages and exit statuses for the same work. Wine's COM ports are
# mapped to the pseudo-terminals of virtual radios (dosdevices/comN links).
#
#   wine-tests.sh K900_EXE LINUX_K900 WORK_FOLDER
#
# The Wine prefix is made once per run in WORK_FOLDER. Exit status 0 when
# every check passed; each failure is named.
set -uo pipefail
EXE=$(readlink -f "$1")
K=$(readlink -f "$2")
W=$3
rm -rf "$W"
mkdir -p -m 0700 "$W"
W=$(readlink -f "$W")
export WINEPREFIX=$W/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR=$W/run XDG_DATA_HOME=$W/linux/data XDG_STATE_HOME=$W/linux/state
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
FAILED=0
SIMS=()
# The sessions' time-outs are a tenth of a second: on a machine busy with
# builds, the radios and both tools go before them where we may.
PRIO=()
if nice -n -5 true 2>/dev/null; then PRIO=(nice -n -5); fi

fail() { echo "FAIL: $*"; FAILED=$((FAILED + 1)); }
pass() { echo "ok: $*"; }
cleanup() {
  for pid in "${SIMS[@]}"; do kill "$pid" 2>/dev/null; done
  wineserver -k 2>/dev/null
}
trap cleanup EXIT

start=$(date +%s)
mkdir -p "$WINEPREFIX"
"${PRIO[@]}" wineserver -p 60 >/dev/null 2>&1   # stays up between the commands of this run
wineboot -i >/dev/null 2>&1
echo "Wine prefix made in $(($(date +%s) - start)) s"
WINDATA=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)/AppData/Local/k900

# win ARGS...: k900.exe with stdout and stderr in files; status in $status.
win() { "${PRIO[@]}" wine "$EXE" "$@" >"$W/win.out" 2>"$W/win.err"; status=$?; }
lin() { "${PRIO[@]}" "$K" "$@" >"$W/lin.out" 2>"$W/lin.err"; status=$?; }

# radio NAME [radio-sim options]: starts a virtual radio; its pseudo-terminal
# in $PTY. Ended with Ctrl+C (it saves its memory to --save).
radio() {
  local name=$1
  shift
  local quiet=(--quiet)
  if [ -n "${LOUD:-}" ]; then quiet=(); fi   # LOUD=1: it says when a session ends
  "${PRIO[@]}" "$K" radio-sim --name "$name" "${quiet[@]}" "$@" >"$W/sim-$name.log" 2>&1 &
  SIMS+=($!)
  eval "SIM_$name=$!"
  for _ in $(seq 300); do [ -e "$XDG_RUNTIME_DIR/k900-ports/$name" ] && break; sleep 0.1; done
  PTY=$(readlink -f "$XDG_RUNTIME_DIR/k900-ports/$name")
}
# comport N: COMN is the last radio started.
comport() { ln -sfn "$PTY" "$WINEPREFIX/dosdevices/com$1"; }
stop_radio() {
  local pid
  eval "pid=\$SIM_$1"
  kill -INT "$pid"
  wait "$pid" 2>/dev/null
}
# A session's log without the dots that count its waits and without its
# retries and repeated attempts to connect, which follow the machine's load.
log_lines() { grep -v "^Retry" "$1" | sed -E 's/\.+$//' | uniq; }
# A ledger line without its time and port, which differ by nature.
ledger_lines() { sed -E 's/"time":"[^"]*",//; s/"port":"[^"]*",//' "$1"; }
same() {   # same WHAT FILE1 FILE2 (files or pipes: kept, so that a difference can be shown)
  cat "$2" >"$W/same.1" 2>/dev/null
  cat "$3" >"$W/same.2" 2>/dev/null
  if [ -e "$2" ] && [ -e "$3" ] && cmp -s "$W/same.1" "$W/same.2"; then pass "$1"; else
    fail "$1"
    diff <(od -c "$W/same.1" | head -20) <(od -c "$W/same.2" | head -20) | head -20
  fi
}
status_is() {   # status_is WHAT EXPECTED
  if [ "$status" -eq "$2" ]; then pass "$1 (status $2)"; else fail "$1: status $status, not $2"; cat "$W/win.err"; fi
}

wine "$EXE" --version | grep -q "^k900 " && pass "k900.exe --version" || fail "k900.exe --version"

# --- ports: the COM ports of Wine's own port mapping --------------------------
# Wine's port driver reads HKLM\Software\Wine\Ports when its server starts and
# lists those ports under HARDWARE\DEVICEMAP\SERIALCOMM, as Windows lists its
# own; a dosdevices link alone is not listed.
radio wlisted
wine reg add 'HKLM\Software\Wine\Ports' /v COM12 /d "$PTY" /f >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w
"${PRIO[@]}" wineserver -p 60 >/dev/null 2>&1
win ports
status_is "ports" 0
grep -qx "COM12" "$W/win.out" && pass "ports: COM12, mapped to a virtual radio in Wine's registry, is listed" ||
  fail "ports: COM12 is not listed: $(tr '\n' ' ' <"$W/win.out")"
stop_radio wlisted

# --- read, write --verify, align-read: one radio each side ------------------
radio lread
lin read --port "$PTY" --output "$W/lin-read.qvd"
radio wread
comport 5
win read --port COM5 --output 'C:\win-read.qvd'
status_is "read" 0
same "read: the same configuration" "$W/lin-read.qvd" "$WINEPREFIX/drive_c/win-read.qvd"
same "read: the same backup" "$(ls "$XDG_DATA_HOME"/k900/backups/*-read.qvd)" "$(ls "$WINDATA"/backups/*-read.qvd)"
same "read: the same ledger line" <(ledger_lines "$XDG_DATA_HOME/k900/ledger.jsonl") <(ledger_lines "$WINDATA/ledger.jsonl")
same "read: the same log" <(log_lines "$W/lin.err") <(log_lines "$W/win.err")

# A second configuration to write: one channel moved.
"$K" export "$W/lin-read.qvd" | sed '0,/"rx": "146.00000"/s//"rx": "146.52500"/' >"$W/changed.json"
"$K" import "$W/changed.json" --output "$W/changed.qvd" || fail "import of the changed configuration"
cp "$W/changed.qvd" "$WINEPREFIX/drive_c/changed.qvd"

lin write --port "$(readlink -f "$XDG_RUNTIME_DIR/k900-ports/lread")" --verify "$W/changed.qvd"
lstatus=$status
win write --port COM5 --verify 'C:\changed.qvd'
status_is "write --verify" "$lstatus"
grep -q "^Verified." "$W/win.err" && pass "write --verify: Verified." || fail "write --verify said: $(tail -2 "$W/win.err")"
same "write --verify: the same log" <(log_lines "$W/lin.err") <(log_lines "$W/win.err")
same "write: the same backup" "$(ls "$XDG_DATA_HOME"/k900/backups/*-write.qvd)" "$(ls "$WINDATA"/backups/*-write.qvd)"
same "write --verify: the same ledger lines" <(ledger_lines "$XDG_DATA_HOME/k900/ledger.jsonl") \
  <(ledger_lines "$WINDATA/ledger.jsonl")

lin align-read --port "$(readlink -f "$XDG_RUNTIME_DIR/k900-ports/lread")" --output "$W/lin.qva"
win align-read --port COM5 --output 'C:\win.qva'
status_is "align-read" 0
same "align-read: the same alignment block" "$W/lin.qva" "$WINEPREFIX/drive_c/win.qva"
same "align-read: the same log" <(log_lines "$W/lin.err") <(log_lines "$W/win.err")

stop_radio lread
stop_radio wread

# --- a fleet: three radios each side, with per-unit values ------------------
printf 'option1.emergency_id,option2.ptt_id\n101,2001\n102,2002\n103,2003\n' >"$W/units.csv"
cp "$W/units.csv" "$WINEPREFIX/drive_c/units.csv"
lports=()
for n in 1 2 3; do
  radio "lunit$n" --save "$W/lunit$n.qvd"
  lports+=(--port "$PTY")
  radio "wunit$n" --save "$W/wunit$n.qvd"
  comport $((n + 5))
done
rm -f "$XDG_DATA_HOME/k900/ledger.jsonl" "$WINDATA/ledger.jsonl"
lin write "${lports[@]}" --verify --units "$W/units.csv" "$W/changed.qvd"
lstatus=$status
win write --port COM6 --port COM7 --port COM8 --verify --units 'C:\units.csv' 'C:\changed.qvd'
status_is "fleet write" "$lstatus"
grep -q "^3 of 3 radios programmed" "$W/win.err" && pass "fleet: 3 of 3 radios programmed" || fail "fleet: $(tail -1 "$W/win.err")"
for n in 1 2 3; do
  stop_radio "lunit$n"
  stop_radio "wunit$n"
  same "fleet: radio $n holds the same bytes" "$W/lunit$n.qvd" "$W/wunit$n.qvd"
done
same "fleet: the same ledger lines" <(ledger_lines "$XDG_DATA_HOME/k900/ledger.jsonl" | sort) \
  <(ledger_lines "$WINDATA/ledger.jsonl" | sort)

# --- failures: an unplugged radio, a missing port, Ctrl+C -------------------
radio lgone --unplug-after 30
lin read --port "$PTY" --output "$W/gone.qvd" --no-backup
lstatus=$status
radio wgone --unplug-after 30
comport 9
win read --port COM9 --output 'C:\gone.qvd' --no-backup
status_is "unplugged radio" "$lstatus"
same "unplugged radio: the same messages" <(log_lines "$W/lin.err") <(log_lines "$W/win.err")
stop_radio lgone
stop_radio wgone

lin read --port /dev/k900-no-such-port --output "$W/none.qvd"
lstatus=$status
head -1 "$W/lin.err" >"$W/lin.first"
win read --port COM42 --output 'C:\none.qvd'
status_is "missing port" "$lstatus"
head -1 "$W/win.err" >"$W/win.first"
same "missing port: Failed to open COM port." "$W/lin.first" "$W/win.first"
sed -n 2p "$W/win.err" | grep -q "^k900: COM42: ." && pass "missing port: Windows' reason ($(sed -n 2p "$W/win.err"))" ||
  fail "missing port: no reason given"

# Ctrl+C: Wine hands a SIGINT to the console's control handlers as Ctrl+C
# (CTRL_C_EVENT), as a console does when Ctrl+C is pressed.
# interrupt ERRFILE COMMAND...: started, and interrupted in the middle of
# its read; its status in $status.
interrupt() {
  local err=$1
  shift
  "${PRIO[@]}" "$@" >/dev/null 2>"$err" &
  local pid=$!
  # The paced radio takes seconds to send its memory: any moment after
  # "Receiving" is in the middle of the read.
  for _ in $(seq 600); do grep -q "^Receiving" "$err" && break; sleep 0.1; done
  kill -INT "$pid"
  wait "$pid"
  status=$?
}
# ended NAME: whether the radio got the end frame of a session (waited for).
ended() {
  for _ in $(seq 100); do grep -q "^session ended" "$W/sim-$1.log" && return 0; sleep 0.1; done
  return 1
}
LOUD=1 radio lpaced --pace
interrupt "$W/lin.err" "$K" read --port "$PTY" --output "$W/int.qvd" --no-backup
lstatus=$status
ended lpaced || fail "Ctrl+C: the Linux tool's radio got no end frame"
LOUD=1 radio wpaced --pace
comport 10
interrupt "$W/win.err" wine "$EXE" read --port COM10 --output 'C:\int.qvd' --no-backup
[ "$lstatus" -eq 130 ] || fail "Ctrl+C: the Linux tool gave status $lstatus, not 130"
status_is "Ctrl+C" 130
ended wpaced && pass "Ctrl+C: the radio got its end frame" || fail "Ctrl+C: the radio got no end frame"
same "Ctrl+C: the same messages" <(log_lines "$W/lin.err" | tail -2) <(log_lines "$W/win.err" | tail -2)
[ -e "$WINEPREFIX/drive_c/int.qvd" ] && fail "Ctrl+C: a file was saved" || pass "Ctrl+C: nothing saved"
stop_radio lpaced
stop_radio wpaced

# --- non-ASCII names, and the text formats on the same files ----------------
U="Ünïcødé Кириллица 日本"
mkdir -p "$W/$U" "$WINEPREFIX/drive_c/$U"
cp "$W/lin-read.qvd" "$W/$U/radio ü.qvd"
cp "$W/lin-read.qvd" "$WINEPREFIX/drive_c/$U/radio ü.qvd"
cp "$W/changed.json" "$WINEPREFIX/drive_c/$U/changed ü.json"
radio wuni
comport 11
win read --port COM11 --output "C:\\$U\\read ü.qvd"
status_is "read into a folder with non-ASCII letters" 0
same "read into a non-ASCII name" "$W/lin-read.qvd" "$WINEPREFIX/drive_c/$U/read ü.qvd"
win write --port COM11 "C:\\$U\\radio ü.qvd"
status_is "write from a folder with non-ASCII letters" 0
stop_radio wuni

# command ARGS with Linux and Windows names: name@ is the file in the folder.
text_check() {
  local what=$1
  shift
  local largs=() wargs=()
  for a in "$@"; do
    case "$a" in
      @*) largs+=("$W/$U/${a#@}"); wargs+=("C:\\$U\\${a#@}") ;;
      *) largs+=("$a"); wargs+=("$a") ;;
    esac
  done
  lin "${largs[@]}"
  lstatus=$status
  win "${wargs[@]}"
  status_is "$what" "$lstatus"
  # Messages name the files: the Windows name where Linux has its own.
  sed -i "s|$W/$U/|C:\\\\$U\\\\|g" "$W/lin.err"
  same "$what: the same output" "$W/lin.out" "$W/win.out"
  same "$what: the same messages" "$W/lin.err" "$W/win.err"
}
cp "$W/changed.json" "$W/$U/changed ü.json"
text_check "info" info "@radio ü.qvd"
text_check "export" export "@radio ü.qvd"
text_check "channels" channels "@radio ü.qvd"
text_check "channels --format chirp" channels --format chirp "@radio ü.qvd"
text_check "diff" diff "@radio ü.qvd" "@changed ü.json"
text_check "diff --json" diff --json "@radio ü.qvd" "@changed ü.json"
text_check "import" import "@changed ü.json" --output "@imported ü.qvd"
same "import: the same data file" "$W/$U/imported ü.qvd" "$WINEPREFIX/drive_c/$U/imported ü.qvd"
"$K" channels "$W/lin-read.qvd" --output "$W/$U/plan ü.csv" 2>/dev/null
cp "$W/$U/plan ü.csv" "$WINEPREFIX/drive_c/$U/plan ü.csv"
text_check "channels --import" channels "@radio ü.qvd" --import "@plan ü.csv" --output "@planned ü.qvd"
text_check "a file that is no configuration" info "@plan ü.csv"

win report "C:\\$U\\radio ü.qvd" --output 'C:\r.pdf'
status_is "report says it needs Qt" 64
grep -q "^k900: report is not in the Windows build" "$W/win.err" || fail "report: $(cat "$W/win.err")"
win radio-sim
status_is "radio-sim says it needs Linux" 64
grep -q "^k900: radio-sim is not in the Windows build" "$W/win.err" || fail "radio-sim: $(cat "$W/win.err")"

echo "Wine tests: $FAILED failed, in $(($(date +%s) - start)) s"
[ "$FAILED" -eq 0 ]
