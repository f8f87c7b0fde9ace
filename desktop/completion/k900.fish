# fish completion for k900. The commands and options come from the tool
# itself (k900 --completion-table), so they follow the program.

function __k900_command
    set -l tokens (commandline -opc)
    for t in $tokens[2..-1]
        if not string match -q -- '-*' $t
            echo $t
            return 0
        end
    end
    return 1
end

# The kind of value the word being typed is: that of the option before it, or
# of the command's first argument.
function __k900_kind
    set -l command (__k900_command); or return 1
    set -l prev (commandline -opc)[-1]
    set -l argument
    for line in (k900 --completion-table 2>/dev/null)
        set -l f (string split \t -- $line)
        test "$f[2]" = "$command"; or continue
        if test "$f[1]" = option -a "$f[3]" = "$prev"
            test "$f[5]" != flag; and echo $f[5]
            return 0
        else if test "$f[1]" = argument; and test -z "$argument"
            set argument $f[4]
        end
    end
    test -n "$argument"; and echo $argument
end

# Files with one of the given extensions, and folders to look into.
function __k900_files
    set -l re '\.('(string join '|' -- $argv)')$'
    for p in (__fish_complete_path (commandline -ct) | string split -f1 \t)
        string match -qr -- '/$' $p; or string match -qir -- $re $p; and echo $p
    end
end

function __k900_values
    set -l kind (__k900_kind); or return
    switch "$kind"
        case port
            k900 ports 2>/dev/null | string split \t
        case 'file:*'
            __k900_files (string split , -- (string replace file: '' -- $kind))
        case file
            __fish_complete_path (commandline -ct)
        case dir
            __fish_complete_directories (commandline -ct)
    end
end

complete -c k900 -f
for line in (k900 --completion-table 2>/dev/null)
    set -l f (string split \t -- $line)
    switch $f[1]
        case global
            complete -c k900 -n __fish_use_subcommand -l (string sub -s 3 -- $f[2])
        case command
            complete -c k900 -n __fish_use_subcommand -a $f[2] -d $f[3]
        case option
            if test "$f[5]" = flag
                complete -c k900 -n "__fish_seen_subcommand_from $f[2]" -l (string sub -s 3 -- $f[3])
            else
                complete -c k900 -n "__fish_seen_subcommand_from $f[2]" -l (string sub -s 3 -- $f[3]) -x -d $f[4] -a '(__k900_values)'
            end
    end
end
complete -c k900 -n __k900_kind -a '(__k900_values)'

