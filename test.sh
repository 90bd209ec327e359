#!/usr/bin/env bash
# The test command: installs what is missing, builds everything, starts a Firebird server
# on 127.0.0.1:3050 for the tests labelled "server", runs every test and stops the server.
# Exits with the tests' status.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/settings.sh

bash scripts/install-deps.sh

cmake -S . -B "$ZORV_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$ZORV_BUILD_DIR" -j"$(nproc)"

pidfile="$PWD/$ZORV_BUILD_DIR/firebird-server.pid"
trap 'bash scripts/firebird-server-stop.sh "$pidfile"' EXIT
bash scripts/firebird-server-start.sh "$pidfile"

# The tests' embedded engine keeps its lock files apart from the server's.
export FIREBIRD_LOCK="$PWD/$ZORV_BUILD_DIR/fblock"
mkdir -p "$FIREBIRD_LOCK"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$ZORV_BUILD_DIR" --output-on-failure -j"$(nproc)"
