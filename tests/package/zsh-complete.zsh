# Prints, one a line, what zsh's completion offers for a command line, as a
# user gets it by pressing Tab in an interactive zsh (driven on a pty).
#   zsh -f zsh-complete.zsh COMPLETION_DIR 'k900 read --port '
zmodload zsh/zpty || exit 2
fpdir=$1
line=$2
out=$(mktemp) || exit 2
zpty shell zsh -f -i
zpty -w shell "PS1='' RPROMPT=''; fpath=(${(q)fpdir} \$fpath); autoload -Uz compinit; compinit -u -D"
# Every match added is also written out; calls that only ask (-O, -A, -D)
# add nothing.
zpty -w shell "compadd() { local -a m; if (( \${@[(I)-[OAD]*]} == 0 )); then builtin compadd -O m \"\$@\"; print -rl -- \$m >>${(q)out}; fi; builtin compadd \"\$@\"; }"
zpty -w shell "k900_done() { print -r -- k900-done >>${(q)out}; }; zle -N k900_done; bindkey '^X' k900_done"
# Tab, then Ctrl+X, which marks the end of the completion's output.
zpty -n -w shell "$line"$'\t\x18'
for i in {1..600}; do
  grep -qx k900-done $out 2>/dev/null && break
  sleep 0.05
done
zpty -d shell
grep -qx k900-done $out || { rm -f $out; print -u2 "zsh gave no answer for: $line"; exit 1; }
grep -vx k900-done $out | sort -u
rm -f $out
