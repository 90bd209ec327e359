#!/usr/bin/env bash
# Stops the Firebird server that firebird-server-start.sh started, by its PID.
set -uo pipefail
# Starting and stopping the server as user firebird takes root.
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=ZORV_TEST_SYSDBA_PASSWORD,ZORV_BUILD_DIR,ZORV_FB_HOST,ZORV_FB_PORT bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/settings.sh"
pidfile=${1:-$ZORV_BUILD_DIR/firebird-server.pid}
[ -f "$pidfile" ] || exit 0
pid=$(cat "$pidfile")
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
fi
rm -f "$pidfile"
