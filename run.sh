#!/usr/bin/env bash
# The run command: installs what is missing, builds Zorv and Kelvanor and starts Zorv.
# When no Kelvanor.ini lies beside the executable yet, an embedded demonstration database
# is made first and Kelvanor.ini points at it (empty Server: no server needed).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/settings.sh

bash scripts/install-deps.sh

cmake -S . -B "$ZORV_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ZORV_BUILD_DIR" -j"$(nproc)" --target zorv kelvanor

bindir="$PWD/$ZORV_BUILD_DIR/bin"
# The embedded engine keeps its lock files in a folder of ours, so no one needs to belong to
# the firebird group and the server's own lock folder is left alone. It is the folder the
# programs choose by themselves (beside them), so a Zorv or Kelvanor started by hand from
# there shares the database with this one.
export FIREBIRD_LOCK="$bindir/fblock"
mkdir -p "$FIREBIRD_LOCK"

if [ ! -f "$bindir/Kelvanor.ini" ]; then
  bash scripts/make-demo-db.sh "$bindir"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
Zorv é um programa de janelas e esta sessão não tem tela (DISPLAY vazio).
Para usá-lo:
  - rode ./run.sh numa sessão gráfica (área de trabalho Linux), ou
  - conecte-se com "ssh -X" a esta máquina, ou
  - use uma tela virtual: apt-get install xvfb x11vnc && xvfb-run ./run.sh
MSG
  exit 1
fi

exec "$bindir/zorv"
