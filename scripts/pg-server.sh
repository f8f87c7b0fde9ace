#!/usr/bin/env bash
# A private PostgreSQL server for the tests of the shared store: its own data
# folder, socket folder and port, no TCP listener. initdb refuses to run as
# root, so as root the server runs as the postgres user.
#   pg-server.sh start DIR   makes the server in DIR (or starts it again) and
#                            prints its connection: host=DIR port=PORT user=k900
#   pg-server.sh stop DIR    stops it
# The role k900 needs no password (the tests' own); any other role must give
# one, so that the tests can see a password refused.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then echo "pg-server.sh: PostgreSQL is not installed" >&2; exit 1; fi
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
port_file="$dir/port"
case "$action" in
start)
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  chmod 0700 "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U k900 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    printf 'local all k900 trust\nlocal all all scram-sha-256\n' | as_owner tee "$dir/data/pg_hba.conf" >/dev/null
    # A port from the folder's name: the socket's file is named by it.
    echo $((20000 + $(printf '%s' "$dir" | cksum | cut -d' ' -f1) % 30000)) >"$port_file"
  fi
  port=$(cat "$port_file")
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-k $dir -p $port -c listen_addresses='' -c fsync=off" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir port=$port user=k900"
  ;;
stop)
  [ -f "$dir/data/postmaster.pid" ] || exit 0
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
*) echo "pg-server.sh: start or stop" >&2; exit 64 ;;
esac
