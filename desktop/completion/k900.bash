# bash completion for k900 and k900-programmer. The commands and options come
# from the tool itself (k900 --completion-table), so they follow the program.

_k900_table()
{
    # Asked once per shell, and again when another k900 is found.
    local tool
    tool=$(type -P "${1:-k900}") || return 1
    if [[ $tool != "${_k900_tool-}" ]]; then
        _k900_tool=$tool
        _k900_lines=$("$tool" --completion-table 2>/dev/null) || return 1
    fi
}

# Completes a value of the given kind (see k900 --completion-table).
_k900_value()
{
    local kind=$1 cur=$2 IFS=$'\n'
    case $kind in
        port)
            # Port names are file names anyone could choose: they are matched
            # as plain text here (compgen -W would run any $(...) in them)
            # and quoted as file names when they are put on the line.
            local port
            COMPREPLY=()
            compopt -o filenames 2>/dev/null
            while IFS= read -r port; do
                [[ -n $port && $port == "$cur"* ]] && COMPREPLY+=("$port")
            done < <("$_k900_tool" ports 2>/dev/null | tr '\t' '\n')
            # Paths typed by hand still complete.
            [[ $cur == /* ]] && COMPREPLY+=($(compgen -f -- "$cur"))
            ;;
        file:*)
            local ext=${kind#file:}
            _filedir "${ext//,/|}"
            ;;
        file) _filedir ;;
        dir) _filedir -d ;;
    esac
}

_k900()
{
    local cur prev words cword
    _init_completion || return
    _k900_table "${words[0]}" || return

    local line command= i
    local -a commands=() globals=()
    while IFS=$'\t' read -r -a f; do
        case ${f[0]} in
            command) commands+=("${f[1]}") ;;
            global) globals+=("${f[1]}") ;;
        esac
    done <<<"$_k900_lines"

    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "${globals[*]}" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "${commands[*]}" -- "$cur"))
        fi
        return
    fi

    local -a options=() kinds=() arguments=()
    while IFS=$'\t' read -r -a f; do
        [[ ${f[1]} == "$command" ]] || continue
        case ${f[0]} in
            option) options+=("${f[2]}") kinds+=("${f[4]}") ;;
            argument) arguments+=("${f[3]}") ;;
        esac
    done <<<"$_k900_lines"

    for i in "${!options[@]}"; do
        if [[ $prev == "${options[i]}" && ${kinds[i]} != flag ]]; then
            _k900_value "${kinds[i]}" "$cur"
            return
        fi
    done
    if [[ $cur == -* || ${#arguments[@]} -eq 0 ]]; then
        COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
        return
    fi
    _k900_value "${arguments[0]}" "$cur"
} &&
    complete -F _k900 k900

_k900_programmer()
{
    local cur prev words cword
    _init_completion || return
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        return
    fi
    _filedir qvd
} &&
    complete -F _k900_programmer k900-programmer
