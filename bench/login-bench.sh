#!/usr/bin/env bash
# The login as a user meets it, held against a plain forward read of the same bills.
#
# Under a virtual display (Xvfb and openbox, started here), each turn starts a fresh zorv on
# the demonstration database and one on a database of 1,000 clients and 100,000 bills, types
# the demonstration manager's name and password and presses OK; and a fresh bench_plainread
# that connects to the 100,000 bills and reads them forward through Qt's driver, and again
# through the client's cursor, as the program reads a table. They run in turns, the plain
# reads and the login at 100,000 taking each place in turn. The program itself writes
# the moments (ZORV_MARCA_LOGIN, a FIFO read here: nothing is polled): OK pressed, and the
# main window first painted on the display. The first turn is reported apart.
#
# Usage: login-bench.sh BUILD_DIR [TURNS]   (BUILD_DIR configured with -DZORV_BUILD_BENCH=ON;
# its bin/zorv, bench/bench_plainread and bench/bench_loginbills built; TURNS counted after
# the first, 5 unless told). ZORV_BENCH_KEEP=DIR keeps the databases in DIR between calls.
# Needs Xvfb, openbox and xdotool (Debian's xvfb, openbox and xdotool).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:?usage: login-bench.sh BUILD_DIR [TURNS]}" && pwd)
turns=${2:-5}
user=GERENTE
password=GER123

work=${ZORV_BENCH_KEEP:-$(mktemp -d /tmp/zorv-login-bench.XXXXXX)}
mkdir -p "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${ZORV_BENCH_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The programs copied beside each database: zorv reads the Kelvanor.ini of its own folder,
# and both take the embedded engine's settings from there alike.
for base in demo bills; do
  mkdir -p "$work/$base"
  cp "$build/bin/zorv" "$build/bench/bench_plainread" "$work/$base/"
  if [ ! -f "$work/$base/ZORVDEMO.FDB" ]; then
    "$root/scripts/make-demo-db.sh" "$work/$base" >/dev/null
    [ "$base" = demo ] || "$build/bench/bench_loginbills" "$work/$base/ZORVDEMO.FDB"
  fi
done
export FIREBIRD_LOCK="$work/locks"
mkdir -p "$FIREBIRD_LOCK"

# The display: Xvfb names it once it accepts clients; openbox runs its startup command once
# it manages windows.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null; }
pids+=("$XVFB_PID")
read -r display <&"${XVFB[0]}"
export DISPLAY=":$display"
ready="$work/ready"
rm -f "$ready"; mkfifo "$ready"
openbox --startup "sh -c 'echo > $ready'" >/dev/null 2>&1 &
pids+=("$!")
read -r _ <"$ready"

# One login; prints "seconds cpu_seconds resident_kB_at_window resident_kB_a_second_later".
login() {
  local dir=$1 marks="$work/marks" pid fd what ok okcpu shown showncpu rss
  rm -f "$marks"; mkfifo "$marks"
  ZORV_MARCA_LOGIN="$marks" "$dir/zorv" >/dev/null 2>&1 &
  pid=$!
  exec {fd}<"$marks"
  read -r what _ <&"$fd"                      # the login window is active
  xdotool type "$user"; xdotool key Tab
  xdotool type "$password"; xdotool key Tab space
  read -r what ok okcpu <&"$fd"
  [ "$what" = ok ] || { echo "unexpected mark: $what" >&2; exit 1; }
  read -r what shown showncpu rss <&"$fd"
  [ "$what" = principal ] || { echo "unexpected mark: $what" >&2; exit 1; }
  exec {fd}<&-
  sleep 1
  local later
  later=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"; wait "$pid" || true
  awk -v a="$ok" -v b="$shown" -v c="$okcpu" -v d="$showncpu" -v r="$rss" -v l="$later" \
    'BEGIN {printf "%.4f %.4f %d %d\n", (b - a) / 1e9, (d - c) / 1e9, r / 1024, l}'
}

# One plain read (through Qt's driver, or with --cursor through the client's cursor);
# prints "seconds cpu_seconds resident_kB resident_kB".
plain() {
  "$work/bills/bench_plainread" "$@" "$work/bills/ZORVDEMO.FDB" \
    | awk '$1 == "leitura" {printf "%.4f %.4f %d %d\n", $2 / 1e9, $3 / 1e9, $5 / 1024, $5 / 1024; if ($4 != 100000) exit 1}'
}

results="$work/results"
: >"$results"
for ((turn = 0; turn <= turns; turn++)); do
  tag=$([ "$turn" = 0 ] && echo first || echo turn)
  echo "$tag demo $(login "$work/demo")" >>"$results"
  # The three sides in rotation: over three turns each goes first, second and last once.
  for ((k = 0; k < 3; k++)); do
    case $(((turn + k) % 3)) in
      0) echo "$tag plain $(plain)" >>"$results" ;;
      1) echo "$tag cursor $(plain --cursor)" >>"$results" ;;
      2) echo "$tag bills $(login "$work/bills")" >>"$results" ;;
    esac
  done
done

echo "load: $(uptime)"
awk '
  function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
  function median(a, n) { sort(a, n); return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  $1 == "first" { first[$2] = $3; firstcpu[$2] = $4; next }
  { k = ++n[$2]; t[$2, k] = $3; c[$2, k] = $4; w[$2, k] = $5; r[$2, k] = $6 }
  END {
    # Seconds by the clock and in CPU (the whole process, the embedded engine with it); the
    # resident set (MB, medians) when the main window is painted and a second later, for the
    # plain read when its last value is read.
    printf "%-6s %8s %8s %8s %8s %8s %8s %8s   %s\n", "", "first_s", "min_s", "median_s", "cpu_min", "cpu_med", "rss_MB", "later_MB", "(every turn, s)"
    split("demo bills plain cursor", names, " ")
    for (k = 1; k <= 4; k++) {
      x = names[k]; all = ""
      for (i = 1; i <= n[x]; i++) { a[i] = t[x, i]; p[i] = c[x, i]; m[i] = w[x, i] / 1024; l[i] = r[x, i] / 1024; all = all " " t[x, i] }
      med = median(a, n[x]); pm = median(p, n[x])
      printf "%-6s %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f %8.1f  %s\n", x, first[x], a[1], med, p[1], pm, median(m, n[x]), median(l, n[x]), all
    }
    for (i = 1; i <= n["bills"]; i++) { q[i] = t["bills", i] / t["plain", i]; u[i] = c["bills", i] / c["plain", i] }
    qm = median(q, n["bills"]); um = median(u, n["bills"])
    printf "login at 100,000 bills over the plain read, turn by turn: min %.2fx, median %.2fx; in CPU min %.2fx, median %.2fx\n", q[1], qm, u[1], um
    printf "first turn: %.2fx (CPU %.2fx)\n", first["bills"] / first["plain"], firstcpu["bills"] / firstcpu["plain"]
    for (i = 1; i <= n["bills"]; i++) { q[i] = t["bills", i] / t["cursor", i]; u[i] = c["bills", i] / c["cursor", i] }
    qm = median(q, n["bills"]); um = median(u, n["bills"])
    printf "over the plain read through the client'"'"'s cursor: min %.2fx, median %.2fx; in CPU min %.2fx, median %.2fx; first turn %.2fx\n", q[1], qm, u[1], um, first["bills"] / first["cursor"]
  }' "$results"
