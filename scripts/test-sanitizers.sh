#!/usr/bin/env bash
# The test suite built again with AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of its own, run against the embedded engine and the local server like ./test.sh.
# Any report fails the test that made it. Leaks are not checked: Qt and the Firebird engine
# keep memory for the life of the process on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/settings.sh
build="${ZORV_SANITIZE_BUILD_DIR:-build-asan}"

bash scripts/install-deps.sh

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The package's tests check the package, not the code: they are the plain build's.
bash scripts/run-tests.sh "$build" -LE package
