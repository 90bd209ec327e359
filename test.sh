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

bash scripts/run-tests.sh "$ZORV_BUILD_DIR"
