# fish completion for k900-programmer: its options and data files.

complete -c k900-programmer -l help -d 'show the options'
complete -c k900-programmer -l version -d 'show the version'
function __k900_programmer_files
    for p in (__fish_complete_path (commandline -ct) | string split -f1 \t)
        string match -qr -- '/$' $p; or string match -qir -- '\.qvd$' $p; and echo $p
    end
end
complete -c k900-programmer -f -a '(__k900_programmer_files)'
