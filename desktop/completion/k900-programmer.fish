# fish completion for k900-programmer: its options and data files.

complete -c k900-programmer -l help -d 'show the options'
complete -c k900-programmer -l version -d 'show the version'
complete -c k900-programmer -k -a '(__fish_complete_suffix .qvd)'
