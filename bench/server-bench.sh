#!/usr/bin/env bash
# The shared server's figures, on each backend: quorvane-load with 8 and with 100 clients (every commit
# durable), the matchmaking query over 100,000 published records through HTTP, and the memory of one
# server holding 1,000 listener streams.
#   bench/server-bench.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/release}")
work=$(mktemp -d /tmp/qv-server-bench-XXXXXX)
token=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
cleanup() {
  # Servers started in command substitutions note their ids in a file, not in a variable.
  for p in $(cat "$work/pids" 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  "$root/scripts/pg-test-cluster.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # name, store options...
  local name=$1; shift
  QUORVANE_ADMIN_TOKEN=$token "$build/quorvane-server" --port 0 --quiet "$@" >"$work/$name.out" 2>&1 &
  echo $! >>"$work/pids"
  for _ in $(seq 100); do grep -q "listening on" "$work/$name.out" 2>/dev/null && break; sleep 0.05; done
  sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/$name.out"
}

"$root/scripts/pg-test-cluster.sh" start "$work/pg" >/dev/null
declare -A urls
urls[sqlite]=$(start_server sqlite --data "$work/sqlite")
[ -f "$work/pg/url" ] && urls[postgres]=$(start_server postgres --postgres "$(cat "$work/pg/url")")

for backend in sqlite postgres; do
  url=${urls[$backend]:-}
  [ -n "$url" ] || { echo "== $backend: not available"; continue; }
  echo "== $backend ($url)"
  echo "-- quorvane-load, 8 clients x 500"
  "$build/quorvane-load" --server "$url" --clients 8 --transactions 500 || echo "(failed)"
  echo "-- quorvane-load, 100 clients x 50"
  "$build/quorvane-load" --server "$url" --clients 100 --transactions 50 || echo "(failed)"
  echo "-- matchmaking over 100,000 published records"
  "$build/quorvane-load" --server "$url" --admin-token "$token" --publish 100000 --queries 5000 || echo "(failed)"
  echo "-- 1,000 listener streams"
  "$build/quorvane-load" --server "$url" --listeners 1000 || echo "(failed)"
done
