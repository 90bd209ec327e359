#!/usr/bin/env bash
# Runs the suite of a build folder: starts the local Firebird server on 127.0.0.1:3050 for the
# tests labelled "server", runs every test with CTest (further arguments go to CTest) and
# stops that server again, also when tests fail. Exits with the tests' status.
# Usage: run-tests.sh BUILD_DIR [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/settings.sh
build=${1:?usage: run-tests.sh BUILD_DIR [ctest arguments]}
shift

pidfile="$PWD/$build/firebird-server.pid"
trap 'bash scripts/firebird-server-stop.sh "$pidfile"' EXIT
bash scripts/firebird-server-start.sh "$pidfile"

# The tests' embedded engine keeps its lock files apart from the server's.
export FIREBIRD_LOCK="$PWD/$build/fblock"
mkdir -p "$FIREBIRD_LOCK"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
