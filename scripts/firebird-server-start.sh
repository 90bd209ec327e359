#!/usr/bin/env bash
# Starts the local Firebird server for the tests on 127.0.0.1:3050, as user firebird,
# with the SYSDBA password of scripts/settings.sh. Writes the server's PID to the file
# given as first argument (default: build/firebird-server.pid).
set -euo pipefail
# Starting and stopping the server as user firebird takes root.
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=ZORV_TEST_SYSDBA_PASSWORD,ZORV_BUILD_DIR,ZORV_FB_HOST,ZORV_FB_PORT bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/settings.sh"
pidfile=${1:-$ZORV_BUILD_DIR/firebird-server.pid}
logfile=${pidfile%.pid}.log
mkdir -p "$(dirname "$pidfile")"

if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  echo "Servidor Firebird já em execução (PID $(cat "$pidfile"))."
  exit 0
fi
port_open() { (exec 3<>/dev/tcp/127.0.0.1/"$ZORV_FB_PORT") 2>/dev/null; }
answers_as_sysdba() {
  fbsvcmgr "127.0.0.1/$ZORV_FB_PORT:service_mgr" -user SYSDBA -password "$ZORV_TEST_SYSDBA_PASSWORD" \
    -info_server_version >/dev/null 2>&1
}
# A server that some earlier run left going and that takes our password serves as it is;
# without a PID file of ours, the stop script leaves it alone.
if port_open && answers_as_sysdba; then
  echo "Usando o servidor Firebird que já atende em 127.0.0.1:$ZORV_FB_PORT."
  exit 0
fi
# Where the package's own service runs (a machine with systemd), it gives way to ours.
if port_open; then
  systemctl stop firebird3.0 2>/dev/null || service firebird3.0 stop 2>/dev/null || true
  for _ in $(seq 1 25); do port_open || break; sleep 0.2; done
fi
if port_open; then
  echo "A porta $ZORV_FB_PORT já está ocupada por outro processo; pare-o antes dos testes." >&2
  exit 1
fi

# Set the SYSDBA password on the security database while the server is down (embedded access).
secdb=/var/lib/firebird/3.0/system/security3.fdb
printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
  "${ZORV_TEST_SYSDBA_PASSWORD//\'/\'\'}" | isql-fb -q -user SYSDBA "$secdb" >/dev/null

# Root's embedded use leaves root-owned lock files behind: give the folders back to firebird.
for d in /run/firebird3.0 /tmp/firebird /var/lib/firebird/3.0/system /var/lib/firebird/3.0/data; do
  mkdir -p "$d"
  chown -R firebird:firebird "$d"
  chmod 0770 "$d"
done

setsid setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
  </dev/null >"$logfile" 2>&1 &
echo $! > "$pidfile"

for _ in $(seq 1 50); do
  if port_open; then
    echo "Servidor Firebird em 127.0.0.1:$ZORV_FB_PORT (PID $(cat "$pidfile"))."
    exit 0
  fi
  sleep 0.2
done
echo "O servidor Firebird não respondeu em 127.0.0.1:$ZORV_FB_PORT; veja $logfile" >&2
kill "$(cat "$pidfile")" 2>/dev/null || true
rm -f "$pidfile"
exit 1
