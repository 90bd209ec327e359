#!/usr/bin/env bash
# The Debian package's tests. Usage: package_test.sh STEP BUILD_DIR SOURCE_DIR WORK_DIR
#   builds  packs the build tree's programs with cpack into WORK_DIR (nothing is compiled)
#   checks  file list, modes and links, desktop entries, Depends, maintainer files, lintian
#   runs    unpacks the package into a temporary root and starts kelvanor and zorv there on
#           the offscreen platform against an embedded database, as a member of the office's
#           group and as a user outside it
set -euo pipefail
step=$1 build=$2 source=$3 work=$4
deb() { ls "$work"/zorv_*.deb; }
failures=0
fail() { echo "FALHOU: $*" >&2; failures=$((failures + 1)); }

case "$step" in
builds)
  rm -rf "$work"
  mkdir -p "$work"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; exit 1; }
  [ "$(ls "$work"/zorv_*.deb | wc -l)" -eq 1 ] || { echo "no single package in $work" >&2; exit 1; }
  ;;

checks)
  pkg=$(deb)
  # "mode|path|link target" of every entry.
  list=$(dpkg-deb --fsys-tarfile "$pkg" | tar -tv --numeric-owner \
    | awk '{ path = $6; sub(/^\.\//, "/", path); line = $1 "|" $2 "|" path;
             if ($7 == "->") line = line "|" $8; print line }')
  expect() { grep -qxF -- "$1" <<<"$list" || fail "no entry $1"; }
  expect "-rwxr-xr-x|0/0|/opt/zorv/zorv"
  expect "-rwxr-xr-x|0/0|/opt/zorv/kelvanor"
  expect "lrwxrwxrwx|0/0|/usr/bin/zorv|/opt/zorv/zorv"
  expect "lrwxrwxrwx|0/0|/usr/bin/kelvanor|/opt/zorv/kelvanor"
  expect "lrwxrwxrwx|0/0|/opt/zorv/Kelvanor.ini|../../var/lib/zorv/Kelvanor.ini"
  expect "lrwxrwxrwx|0/0|/opt/zorv/fblock|../../var/lib/zorv/fblock"
  expect "lrwxrwxrwx|0/0|/opt/zorv/firebird|../../var/lib/zorv/firebird"
  expect "lrwxrwxrwx|0/0|/opt/zorv/tabelatipocobranca.txt|/etc/zorv/tabelatipocobranca.txt"
  expect "-rw-r--r--|0/0|/etc/zorv/tabelatipocobranca.txt"
  expect "-rw-r--r--|0/0|/usr/share/applications/zorv.desktop"
  expect "-rw-r--r--|0/0|/usr/share/applications/kelvanor.desktop"
  expect "-rw-r--r--|0/0|/usr/share/icons/hicolor/scalable/apps/zorv.svg"
  expect "-rw-r--r--|0/0|/usr/share/icons/hicolor/scalable/apps/kelvanor.svg"
  expect "-rw-r--r--|0/0|/usr/share/doc/zorv/copyright"
  expect "-rw-r--r--|0/0|/usr/share/doc/zorv/changelog.gz"
  expect "-rw-r--r--|0/0|/usr/share/man/man1/zorv.1.gz"
  expect "-rw-r--r--|0/0|/usr/share/man/man1/kelvanor.1.gz"
  for folder in sql help; do
    for file in "$source/$folder"/*; do
      expect "-rw-r--r--|0/0|/opt/zorv/$folder/$(basename "$file")"
    done
  done
  # Nothing of the build tree's own state, nothing others may write, nothing set-ID.
  grep -iE '\.fdb\||/opt/zorv/[^|]*ini\|' <<<"$list" | grep -v '^l' && fail "build-tree state packed"
  awk -F'|' '$1 !~ /^l/ && (substr($1, 9, 1) == "w" || $1 ~ /[sS]/)' <<<"$list" | grep . \
    && fail "entries others may write, or set-ID"
  grep -E '^-' <<<"$list" | grep -vE '^-[^|]*\|0/0\|/(opt/zorv|usr/share|etc/zorv)/' \
    && fail "files outside the expected folders"

  x=$(mktemp -d)
  trap 'rm -rf "$x"' EXIT
  dpkg-deb -x "$pkg" "$x"
  desktop-file-validate "$x"/usr/share/applications/*.desktop || fail "desktop-file-validate"
  for program in zorv kelvanor; do
    entry="$x/usr/share/applications/$program.desktop"
    grep -qx "Exec=$program" "$entry" || fail "$program.desktop: Exec"
    grep -qx "Icon=$program" "$entry" || fail "$program.desktop: Icon"
    grep -q '^Comment=.*[çã]' "$entry" || fail "$program.desktop: Comment in Portuguese"
    xmllint --noout "$x/usr/share/icons/hicolor/scalable/apps/$program.svg" || fail "$program.svg"
  done

  depends=$(dpkg-deb -f "$pkg" Depends)
  # Loaded at run time, then computed from the executables' libraries.
  for package in adduser libqt6sql6-ibase firebird3.0-server-core qt6-translations-l10n \
    fonts-liberation libqrencode4 libfbclient2 libqt6widgets6 libqt6sql6 libqt6core6 libc6; do
    grep -qE "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
  done
  [ "$(dpkg-deb -f "$pkg" Package)" = zorv ] || fail "package name"

  control=$(mktemp -d -p "$x")
  dpkg-deb -e "$pkg" "$control"
  [ "$(cat "$control/conffiles")" = /etc/zorv/tabelatipocobranca.txt ] || fail conffiles
  for script in postinst postrm; do
    [ "$(stat -c %a "$control/$script")" = 755 ] || fail "$script mode"
    sh -n "$control/$script" || fail "$script syntax"
  done

  # lintian's own verdict: an error (warnings pass) or lintian not running is a failure.
  if ! lintian --tag-display-limit 0 --fail-on error "$pkg" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian fails the package or did not run"
  fi
  ;;

runs)
  # The programs run as user "nobody", in and out of the office's group: that takes root.
  if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null && exec sudo -n --preserve-env bash "$0" "$@"
    echo "runs as another user: needs root or sudo without a password" >&2
    exit 77
  fi
  as() { setpriv "$@"; }
  pkg=$(deb)
  # Under /tmp: user nobody may not reach the build tree (a checkout in /root, say).
  root=$(mktemp -d /tmp/zorv-package.XXXXXX)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$pkg" "$root"
  chmod 755 "$root"

  # The office's group and shared folder as postinst makes them, with a group of the
  # machine's that user "nobody" is not in.
  office=users
  getent group "$office" >/dev/null || office=4242
  gid=$(getent group "$office" | cut -d: -f3 || true)
  gid=${gid:-$office}
  shared="$root/var/lib/zorv"
  mkdir -p "$shared/fblock" "$shared/firebird" "$shared/backup"
  chgrp "$gid" "$shared" "$shared/fblock" "$shared/firebird" "$shared/backup"
  chmod 2770 "$shared" "$shared/fblock" "$shared/firebird" "$shared/backup"
  member=(--reuid=nobody --regid=nogroup "--groups=$gid")
  outsider=(--reuid=nobody --regid=nogroup --clear-groups)
  superuser=(--reuid=0)

  # What the probe needs, where user nobody may read it.
  mkdir -p "$root/plugins/generic"
  cp "$build/tests/plugins/generic/libzorvsonda.so" "$root/plugins/generic/"
  unset FIREBIRD_LOCK FIREBIRD
  export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$root/plugins" QT_QPA_GENERIC_PLUGINS=zorvsonda
  export HOME="$root/tmp" XDG_RUNTIME_DIR=
  mkdir -p "$HOME"
  chmod 1777 "$HOME"

  # The embedded database, made by a member with the packaged scripts.
  db="$shared/ZORV.FDB"
  {
    echo "SET SQL DIALECT 3;"
    echo "CREATE DATABASE '$db' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252;"
    for script in "$root"/opt/zorv/sql/*.sql; do cat "$script"; echo ";"; done
    echo "COMMIT;"
  } | FIREBIRD_LOCK="$root/opt/zorv/fblock" as "${member[@]}" isql-fb -q -bail >"$root/isql.log" 2>&1 \
    || { cat "$root/isql.log" >&2; exit 1; }
  rm -f "$shared"/fblock/*  # isql's: the programs must leave their own
  # Settings someone else saved (here root), readable by the group only; a blank host is the
  # embedded engine.
  printf '%s\r\n' "DriverID=FB" "Database=$db" "Port=3050" "Server= " "User_Name=SYSDBA" \
    "Password=segredo" >"$root/opt/zorv/Kelvanor.ini"
  chmod 640 "$shared/Kelvanor.ini"

  # run NAME PROGRAM USER [VAR=VALUE...]: the program under the probe as that user (member
  # or outsider); the probe's log in $log.
  run() {
    local name=$1 program=$2 user=$3
    shift 3
    log="$root/$name.log"
    : >"$log"
    chmod 666 "$log"
    local -n who=$user
    (
      export ZORV_SONDA_REGISTRO="$log" "$@"
      as "${who[@]}" timeout 90 "$root/opt/zorv/$program" >"$root/$name.out" 2>&1 || true
    )
  }
  # The log of NAME once it holds a line matching PATTERN, waiting up to 60 s.
  await() {
    for _ in $(seq 600); do
      grep -q "$2" "$root/$1.log" 2>/dev/null && return 0
      sleep 0.1
    done
    return 1
  }

  # Root is the first to open the database: its engine hands the lock files it makes to
  # user and group firebird, and the office's members must still open them afterwards.
  run raiz zorv superuser ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu
  grep -q '^janela|TF_Menu|F_Menu|' "$log" \
    || fail "zorv did not open the database as root: $(cat "$log" "$root/raiz.out")"

  # A member opens Kelvanor, finds the settings and saves them again over the file another
  # member wrote: the file becomes the saver's, with the group and mode it had.
  run kelvanor kelvanor member ZORV_SONDA_CLIQUE=frmKelvanor:ButGravar
  grep -q '^janela|TfrmKelvanor|frmKelvanor|Kelvanor - Versão: 2.0.0.0|' "$log" \
    || fail "kelvanor did not reach its window: $(cat "$log" "$root/kelvanor.out")"
  grep -q "EditPATH=$shared~.*EditBASE_ATUAL=$db~" "$log" \
    || fail "kelvanor did not read the settings or propose the shared folder: $(cat "$log")"
  grep -q 'QMessageBox' "$log" && fail "kelvanor showed a box: $(cat "$log")"
  [ "$(stat -c '%U %a' "$shared/Kelvanor.ini")" = "nobody 640" ] \
    || fail "Kelvanor.ini after the save: $(stat -c '%U %G %a' "$shared/Kelvanor.ini")"
  [ "$(stat -c %g "$shared/Kelvanor.ini")" = "$gid" ] || fail "Kelvanor.ini lost its group"
  [ -L "$root/opt/zorv/Kelvanor.ini" ] || fail "the link beside the executables was replaced"
  grep -q $'^Password=segredo\r$' "$shared/Kelvanor.ini" || fail "settings not saved whole"

  # A member logs in (no user registered yet: anyone comes in) and reaches the main window,
  # with the engine's lock files in the shared lock folder; while that Zorv stays open, a
  # second one opens the same embedded database, the engine shared between them.
  run zorv zorv member ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu \
    ZORV_SONDA_ESPERA=8000 &
  first=$!
  await zorv '^janela|TF_Menu|' || fail "zorv did not open the database: $(cat "$root/zorv.log" "$root/zorv.out")"
  run zorv2 zorv member ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu
  wait "$first"
  for name in zorv zorv2; do
    log="$root/$name.log"
    grep -q '^janela|TF_Senha|F_Senha|' "$log" \
      || fail "$name did not reach the login window: $(cat "$log" "$root/$name.out")"
    grep -q '^janela|TF_Menu|F_Menu|' "$log" \
      || fail "$name did not open the database: $(cat "$log" "$root/$name.out")"
    grep -q 'QMessageBox' "$log" && fail "$name showed a box: $(cat "$log")"
    grep -qx fim "$log" || fail "$name did not end as the probe ends it: $(cat "$log")"
  done
  [ -n "$(find "$shared/fblock" -user nobody -print -quit)" ] \
    || fail "no lock file of the engine in the shared lock folder"
  grep -q 'SuperClassic' "$shared/firebird/firebird.conf" \
    || fail "the engine's settings folder was not made in the shared folder"
  # What the programs made there (root first) stays the group's to renew.
  [ "$(stat -c '%a %g' "$shared/firebird/intl")" = "2770 $gid" ] \
    || fail "the engine's character sets folder: $(stat -c '%U %G %a' "$shared/firebird/intl")"
  find "$shared/firebird" -type f ! -perm -660 | grep . && fail "files the group may not rewrite"

  # A member makes a backup from its window: proposed in the office's backup folder, written
  # there readable by the group and no one else, nothing half-written left beside it.
  run copia zorv member ZORV_SONDA_CLIQUE=F_Senha:ButOK,F_Menu:ButBackup,F_Backup:BtnBck \
    ZORV_SONDA_FIM=F_Backup ZORV_SONDA_ESPERA=8000
  grep -q "^janela|TF_Backup|F_Backup|.*EdtLocal=$shared/backup\(~\|$\)" "$log" \
    || fail "the backup window did not propose the shared backup folder: $(cat "$log" "$root/copia.out")"
  grep -q 'QMessageBox' "$log" && fail "the backup showed a box: $(cat "$log")"
  copias=$(find "$shared/backup" -type f)
  [[ "$copias" =~ ^$shared/backup/BackupBasedeDados[0-9]{14}\.bck$ ]] \
    || fail "not one whole backup in the shared backup folder: $copias"
  [ "$(stat -c '%U %g %a' "$copias")" = "nobody $gid 640" ] \
    || fail "the backup's rights: $(stat -c '%U %G %a' "$copias")"

  # Someone outside the group learns which file and which group, and nothing else opens.
  run fora zorv outsider ZORV_SONDA_FIM=QMessageBox
  grep -q "^janela|QMessageBox|.*$root/opt/zorv/Kelvanor.ini.* do grupo $office, e o usuário nobody não faz parte" "$log" \
    || fail "no message naming the file and the group: $(cat "$log" "$root/fora.out")"
  grep -q 'F_Senha' "$log" && fail "the login window opened for a user outside the group"

  # A member whose group may not read the file (someone made it the owner's only) is not
  # told to join the group he is in.
  chmod 600 "$shared/Kelvanor.ini"
  chown root "$shared/Kelvanor.ini"
  run sem-direito zorv member ZORV_SONDA_FIM=QMessageBox
  grep -q "^janela|QMessageBox|.*O usuário nobody não tem permissão para ler o arquivo $root/opt/zorv/Kelvanor.ini" "$log" \
    || fail "no message for a member without the right: $(cat "$log" "$root/sem-direito.out")"
  ;;
*)
  echo "unknown step $step" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ]
