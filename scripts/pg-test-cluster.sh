#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on a free local port.
#   pg-test-cluster.sh start DIR   initialises DIR/cluster, starts it, writes its URL to DIR/url
#   pg-test-cluster.sh stop DIR    stops it and removes DIR
# initdb refuses to run as root; as root the cluster belongs to the system user "qvpg" (made when
# missing). Exits 0 without a cluster (and without DIR/url) when the PostgreSQL programs are absent.
set -euo pipefail
cmd=${1:-}; dir=${2:-}
[ -n "$dir" ] && dir=$(realpath -m "$dir")
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
say() { printf '[pg-test] %s\n' "$*"; }

bindir=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/initdb" ] && bindir=$d; done
if [ -z "$bindir" ] && command -v initdb >/dev/null 2>&1; then bindir=$(dirname "$(command -v initdb)"); fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u qvpg -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    rm -f "$dir/url"
    if [ -z "$bindir" ]; then say "PostgreSQL programs not installed; PostgreSQL tests will be skipped"; exit 0; fi
    data="$dir/cluster"
    if [ "$(id -u)" -eq 0 ]; then
      id qvpg >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin qvpg
      # The build tree may sit where that user cannot reach: then the cluster lives in a temporary folder.
      if ! runuser -u qvpg -- test -x "$dir" 2>/dev/null; then
        data=$(mktemp -d /tmp/qv-pg-XXXXXX)
        echo "$data" > "$dir/elsewhere"
      fi
      mkdir -p "$data"; chown qvpg "$data"; chmod 700 "$data"
    fi
    rm -rf "$data"/* 2>/dev/null || true
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    as_owner "$bindir/initdb" -D "$data" -A trust -U qv --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bindir/pg_ctl" -D "$data" -l "$data/server.log" -w -t 30 \
      -o "-p $port -c unix_socket_directories='' -c listen_addresses=127.0.0.1 -c max_connections=300 -c fsync=on" start >/dev/null
    echo "$data" > "$dir/data"
    echo "postgresql://qv@127.0.0.1:$port/postgres" > "$dir/url"
    say "cluster at $(cat "$dir/url")"
    ;;
  stop)
    if [ -f "$dir/data" ] && [ -n "$bindir" ]; then
      data=$(cat "$dir/data")
      as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
      [ -f "$dir/elsewhere" ] && rm -rf "$(cat "$dir/elsewhere")"
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
