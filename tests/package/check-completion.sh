#!/usr/bin/env bash
# The shell completions against hostile port names: a name in the ports
# folder is any text a file name can hold, and Tab must offer it as it is,
# never run what it says. Uses the completions of the source tree and the
# k900 of a build.
#   check-completion.sh SOURCE_DIR K900_DIR WORK_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
tooldir=$(cd "$2" && pwd)
work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" PATH="$tooldir:$PATH"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME" "$work/files"
ports=$XDG_RUNTIME_DIR/k900-ports

k900 radio-sim --name plain --quiet >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null' EXIT
for _ in $(seq 100); do [ -L "$ports/plain" ] && break; sleep 0.1; done
[ -L "$ports/plain" ] || { cat "$work/sim.log"; echo "FAIL: the virtual radio lists no port"; exit 1; }
pty=$(readlink "$ports/plain")
# Links of our own to our own radio: listed by `k900 ports` like any other.
hostile=('$(cd;touch pwned1)' '`touch pwned2`' 'two words' "q'uote\"d" '$(touch pwned3)*' 'semi;touch pwned4')
for name in "${hostile[@]}"; do ln -s "$pty" "$ports/$name"; done
listed=$(k900 ports)
for name in "${hostile[@]}"; do
  grep -qxF "$ports/$name" <<<"$listed" || fail "k900 ports does not list [$name]"
done
cd "$work/files" || exit 1

# Each name offered whole, as one candidate; nothing created by a name.
check_shell() { # shell, its candidates one a line
  local shell=$1 got=$2 missing=0
  for name in "${hostile[@]}" plain; do
    grep -qxF "$ports/$name" <<<"$got" || { missing=1; echo "  [$ports/$name] not offered"; }
  done
  local planted
  planted=$(find "$work" -name 'pwned*' -print)
  [ -z "$planted" ] || fail "$shell: a port name ran a command: $planted"
  [ $missing = 0 ] && pass "$shell: every port name offered as it is" || { echo "$got"; fail "$shell: port names"; }
  find "$work" -name 'pwned*' -delete
}

bash_got=$(bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  COMP_WORDS=(k900 read --port "$2/"); COMP_CWORD=3
  COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
  _k900 k900 "$2/" --port
  printf "%s\n" "${COMPREPLY[@]}"' _ "$src/desktop/completion/k900.bash" "$ports")
check_shell bash "$bash_got"

if command -v zsh >/dev/null; then
  mkdir -p "$work/zsh" && cp "$src/desktop/completion/_k900" "$work/zsh/"
  zsh_got=$(zsh -f "$src/tests/package/zsh-complete.zsh" "$work/zsh" "k900 read --port $ports/")
  check_shell zsh "$zsh_got"
else
  fail "zsh is not installed"
fi

if command -v fish >/dev/null; then
  mkdir -p "$work/fish" && cp "$src/desktop/completion/k900.fish" "$work/fish/"
  fish_got=$(fish --no-config -c "set -p fish_complete_path $work/fish; complete -C 'k900 read --port '" | cut -f1)
  check_shell fish "$fish_got"
else
  fail "fish is not installed"
fi

echo "completion check: $failures failed"
[ $failures -eq 0 ]
