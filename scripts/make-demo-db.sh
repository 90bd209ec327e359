#!/usr/bin/env bash
# Makes the embedded demonstration database in the given folder (the programs' folder):
# the schema of sql/ and the data of scripts/demo-data.sql, then a Kelvanor.ini pointing at
# it with an empty Server, so Zorv opens it with the embedded engine, and a list of billing
# types (tabelatipocobranca.txt) when there is none.
# Usage: make-demo-db.sh BIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bindir=$(cd "${1:?usage: make-demo-db.sh BIN_DIR}" && pwd)
db="$bindir/ZORVDEMO.FDB"
ini="$bindir/Kelvanor.ini"

rm -f "$db"
{
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '${db//\'/\'\'}' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252;"
  # Each script holds one statement without a terminator, as Kelvanor runs them.
  for script in "$root"/sql/*.sql; do
    cat "$script"
    echo ";"
  done
  echo "COMMIT;"
  cat "$here/demo-data.sql"
} | isql-fb -q -bail -ch UTF8 >/dev/null

# The billing types the demo's clients use; a list the office already keeps stays.
types="$bindir/tabelatipocobranca.txt"
[ -f "$types" ] || cp "$here/tabelatipocobranca.txt" "$types"

# The settings file as Kelvanor writes it: six lines, CR LF, Windows-1252, owner-only.
umask 077
printf '%s\r\n' "DriverID=FB" "Database=$db" "Port=3050" "Server=" "User_Name=SYSDBA" "Password=" \
  | iconv -f UTF-8 -t CP1252 > "$ini"
chmod 600 "$ini"
echo "Base de demonstração criada em $db"
