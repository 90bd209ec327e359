#!/usr/bin/env bash
# The Debian package's tests. Usage: package_test.sh STEP BUILD_DIR SOURCE_DIR WORK_DIR
#   builds  packs the build tree's programs with cpack into WORK_DIR (nothing is compiled)
#   checks  file list, modes and links, desktop entries, Depends, maintainer files, lintian
#   runs    installs the package with dpkg into a private copy of this machine (an overlay
#           in a mount namespace of its own: the machine itself is left as it was) and runs
#           kelvanor and zorv there on the offscreen platform against an embedded database,
#           as two members of the office's group, as root and as a user outside the group,
#           while a member plants links and a library where root's programs and postinst
#           could meet them
set -euo pipefail
step=$1 build=$2 source=$3 work=$4
script=$(readlink -f "$0")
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
  expect "lrwxrwxrwx|0/0|/opt/zorv/firebird|/usr/lib/zorv/firebird"
  expect "-rw-r--r--|0/0|/usr/lib/zorv/firebird/firebird.conf"
  expect "drwxr-xr-x|0/0|/usr/lib/zorv/firebird/intl/"
  for entry in plugins lib plugins.conf databases.conf firebird.msg; do
    grep -qE "^l[^|]*\|0/0\|/usr/lib/zorv/firebird/$entry\|\.\./\.\./[^|]*/firebird/3\.0/$entry\$" <<<"$list" \
      || fail "no link to the installed engine's $entry"
  done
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
  grep -E '^-' <<<"$list" | grep -vE '^-[^|]*\|0/0\|/(opt/zorv|usr/share|usr/lib/zorv|etc/zorv)/' \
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
  for script in postinst prerm postrm; do
    [ "$(stat -c %a "$control/$script")" = 755 ] || fail "$script mode"
    sh -n "$control/$script" || fail "$script syntax"
  done
  grep -qx "interest-noawait .*/firebird/3.0/intl" "$control/triggers" || fail "no trigger on the engine's character sets"

  # lintian's own verdict: an error or a warning, or lintian not running, is a failure.
  if ! lintian --tag-display-limit 0 --fail-on error,warning "$pkg" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian warns about the package or did not run"
  fi
  ;;

runs)
  # Installing, mounting and running as other users take root.
  if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null && exec sudo -n --preserve-env bash "$script" "$@"
    echo "installs the package and runs as other users: needs root or sudo without a password" >&2
    exit 77
  fi
  command -v unshare >/dev/null || { echo "needs unshare" >&2; exit 77; }
  view=$(mktemp -d /tmp/zorv-package.XXXXXX)
  status=0
  unshare --mount --propagation private bash "$script" overlay "$build" "$source" "$work" "$view" \
    || status=$?
  rmdir "$view"
  exit "$status"
  ;;

overlay)
  # This machine as it is below, every change in memory above, seen through a chroot.
  view=$5
  mount -t tmpfs tmpfs "$view" || { echo "cannot mount in a namespace of its own" >&2; exit 77; }
  mkdir "$view/upper" "$view/work" "$view/root"
  mount -t overlay overlay -o "lowerdir=/,upperdir=$view/upper,workdir=$view/work" "$view/root" \
    || { echo "no overlay file system" >&2; exit 77; }
  for folder in proc sys dev; do
    mount --rbind "/$folder" "$view/root/$folder"
  done
  # The programs' logs stay in the work folder, for a failure to be read afterwards.
  mkdir -p "$work/logs"
  mount --bind "$work/logs" "$view/root$work/logs"
  exec chroot "$view/root" bash "$script" installed "$build" "$source" "$work"
  ;;

installed)
  pkg=$(deb)
  export DEBIAN_FRONTEND=noninteractive
  shared=/var/lib/zorv
  settings=/usr/lib/zorv/firebird
  logs=$work/logs
  rm -rf "${logs:?}"/*
  chmod 755 "$logs"

  # What a member's links aim at: a file and a folder only root may read or write, with a
  # fingerprint to tell whether anything of them changed.
  target=/etc/zorv-alvo
  printf 'root:segredo\n' >"$target"
  chmod 600 "$target"
  mkdir -m 700 /etc/zorv-alvo.d
  fingerprint() { stat -c '%U %G %a %s %Y' "$target" /etc/zorv-alvo.d; sha256sum <"$target"; ls -A /etc/zorv-alvo.d; }
  before=$(fingerprint)
  untouched() { [ "$(fingerprint)" = "$before" ] || fail "$1: what a member's link names was changed"; }
  # A library that, were it ever loaded, would say by whom.
  loaded=/tmp/zorv-carregada
  printf '%s\n' '#include <stdio.h>' '#include <unistd.h>' \
    '__attribute__((constructor)) static void marca(void) {' \
    '  FILE *f = fopen("/tmp/zorv-carregada", "a"); if (f) { fprintf(f, "%d\n", (int)getuid()); fclose(f); }' \
    '}' >"$logs/biblioteca.c"
  cc -shared -fPIC -o "$logs/libfbintl.so" "$logs/biblioteca.c"
  never_loaded() { [ ! -e "$loaded" ] || fail "$1: a member's library was loaded by uid $(sort -u "$loaded" | xargs)"; }

  dpkg -i "$pkg" >"$logs/dpkg.log" 2>&1 || { cat "$logs/dpkg.log" >&2; exit 1; }
  [ "$(stat -c '%U %G %a' "$shared")" = "root zorv 2770" ] || fail "$shared: $(stat -c '%U %G %a' "$shared")"
  for folder in fblock backup; do
    [ "$(stat -c '%U %G %a' "$shared/$folder")" = "root zorv 2770" ] \
      || fail "$shared/$folder: $(stat -c '%U %G %a' "$shared/$folder")"
  done
  engine=$(dirname "$(readlink -f "$settings/plugins")")
  cmp -s "$engine/intl/libfbintl.so" "$settings/intl/libfbintl.so" \
    && [ "$(stat -c '%U %G %a' "$settings/intl/libfbintl.so")" = "root root 644" ] \
    || fail "the engine's character sets were not copied into its settings folder"
  [ "$(readlink /opt/zorv/firebird)" = "$settings" ] || fail "/opt/zorv/firebird: $(readlink /opt/zorv/firebird)"

  # The office: two members and someone outside the group.
  for user in maria joao pedro; do
    useradd --no-create-home --user-group --shell /usr/sbin/nologin "$user"
    install -d -o "$user" -g "$user" "/tmp/casa-$user"
  done
  usermod -aG zorv maria
  usermod -aG zorv joao
  as() {
    local user=$1
    shift
    if [ "$user" = root ]; then
      HOME=/tmp/casa-root "$@"
    else
      HOME="/tmp/casa-$user" setpriv --reuid="$user" --regid="$user" --init-groups "$@"
    fi
  }
  mkdir -p /tmp/casa-root /tmp/sonda/generic
  cp "$build/tests/plugins/generic/libzorvsonda.so" /tmp/sonda/generic/
  unset FIREBIRD_LOCK FIREBIRD
  export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/tmp/sonda QT_QPA_GENERIC_PLUGINS=zorvsonda
  export XDG_RUNTIME_DIR=

  # run NAME PROGRAM USER [VAR=VALUE...]: the program under the probe as that user; the
  # probe's log in $log.
  run() {
    local name=$1 program=$2 user=$3
    shift 3
    log="$logs/$name.log"
    : >"$log"
    chmod 666 "$log"
    (
      export ZORV_SONDA_REGISTRO="$log" "$@"
      as "$user" timeout 90 "/usr/bin/$program" >"$logs/$name.out" 2>&1 || true
    )
  }
  # The log of NAME once it holds a line matching PATTERN, waiting up to 60 s.
  await() {
    for _ in $(seq 600); do
      grep -q "$2" "$logs/$1.log" 2>/dev/null && return 0
      sleep 0.1
    done
    return 1
  }
  boxes() { grep '^janela|QMessageBox|' "$log" || true; }

  # A member makes the office's database with Kelvanor, in a folder Kelvanor makes for it,
  # and runs the scripts into it.
  office="$shared/escritorio"
  db="$office/ESCRITORIO.FDB"
  fields="frmKelvanor:EditUSERS=SYSDBA,frmKelvanor:EditPASSWORD=segredo"
  run gera kelvanor maria ZORV_SONDA_TEXTO="frmKelvanor:EditPATH=$office,frmKelvanor:EditBASE=ESCRITORIO.FDB,$fields" \
    ZORV_SONDA_CLIQUE=QMessageBox:OK,frmKelvanor:CheckBoxBANCO_LOCAL,frmKelvanor:ButCriar,QMessageBox:Sim,frmKelvanor:ButSQL \
    ZORV_SONDA_FIM=frmKelvanor ZORV_SONDA_ESPERA=60000
  first_start="Não foi possível carregar o arquivo Kelvanor.ini de configuração da base de dados!"
  question="Diretório inexistente! Deseja criá-lo?"
  [ "$(boxes | cut -d'|' -f5 | grep -vxF -e "$first_start" -e "$question")" = "" ] \
    && boxes | cut -d'|' -f5 | grep -qxF "$question" \
    || fail "kelvanor's boxes as it made the database: $(boxes) $(cat "$logs/gera.out")"
  [ "$(stat -c '%U %G %a' "$office")" = "maria zorv 2770" ] \
    || fail "the folder Kelvanor made: $(stat -c '%U %G %a' "$office" 2>&1)"
  [ -f "$db" ] || fail "no database made by Kelvanor: $(cat "$log")"

  # Another member uses that folder: a database of his own there, then the settings saved
  # again over the file the first one wrote, which keeps its group and mode.
  run segunda kelvanor joao ZORV_SONDA_TEXTO="frmKelvanor:EditPATH=$office,frmKelvanor:EditBASE=SEGUNDA.FDB" \
    ZORV_SONDA_CLIQUE=frmKelvanor:ButCriar ZORV_SONDA_FIM=frmKelvanor ZORV_SONDA_ESPERA=8000
  grep -q "^janela|TfrmKelvanor|frmKelvanor|.*EditBASE_ATUAL=$db~" "$log" \
    || fail "kelvanor did not read the settings another member saved: $(cat "$log")"
  [ -z "$(boxes)" ] || fail "kelvanor refused another member the folder: $(boxes)"
  [ "$(stat -c '%U %G' "$office/SEGUNDA.FDB" 2>&1)" = "joao zorv" ] \
    || fail "another member's database in the folder Kelvanor made: $(stat -c '%U %G' "$office/SEGUNDA.FDB" 2>&1)"
  run grava kelvanor joao ZORV_SONDA_TEXTO="frmKelvanor:EditPATH=$office,frmKelvanor:EditBASE=ESCRITORIO.FDB" \
    ZORV_SONDA_CLIQUE=frmKelvanor:ButGravar
  [ -z "$(boxes)" ] || fail "kelvanor showed a box: $(boxes)"
  [ "$(stat -c '%U %G %a' "$shared/Kelvanor.ini")" = "joao zorv 640" ] \
    || fail "Kelvanor.ini after the save: $(stat -c '%U %G %a' "$shared/Kelvanor.ini")"
  [ -L /opt/zorv/Kelvanor.ini ] || fail "the link beside the executables was replaced"
  grep -q $'^Database='"$db"$'\r$' "$shared/Kelvanor.ini" || fail "settings not saved: $(cat "$shared/Kelvanor.ini")"
  cp "$shared/Kelvanor.ini" "$logs/Kelvanor.ini"
  chmod 644 "$logs/Kelvanor.ini"

  # A member plants, where root's programs and an earlier version's could meet them: the
  # engine's settings folder of earlier versions with a library and a firebird.conf link,
  # a link among the engine's lock files and one in place of the settings file.
  as maria mkdir -p "$shared/firebird/intl"
  as maria cp "$logs/libfbintl.so" "$shared/firebird/intl/libfbintl.so"
  as maria ln -sf "$target" "$shared/firebird/firebird.conf"
  as maria ln -sf "$target" "$shared/fblock/fb_init"
  as maria rm "$shared/Kelvanor.ini"
  as maria ln -s "$target" "$shared/Kelvanor.ini"

  # Root's Kelvanor neither reads nor writes through the settings file's link, and says so.
  refused="O link simbólico $shared/Kelvanor.ini está numa pasta que outros usuários podem alterar"
  run raiz-kelvanor kelvanor root \
    ZORV_SONDA_TEXTO="frmKelvanor:EditPATH=$office,frmKelvanor:EditBASE=ESCRITORIO.FDB,$fields" \
    ZORV_SONDA_CLIQUE=QMessageBox:OK,frmKelvanor:CheckBoxBANCO_LOCAL,frmKelvanor:ButGravar \
    ZORV_SONDA_FIM=frmKelvanor ZORV_SONDA_ESPERA=3000
  for what in "$first_start" "Não foi possível gravar a configuração da base de dados!"; do
    boxes | grep -qF "$what $refused" || fail "root's kelvanor did not refuse the link: $(boxes)"
  done
  untouched "root's kelvanor"
  as maria rm "$shared/Kelvanor.ini"
  as maria sh -c "umask 027 && cat '$logs/Kelvanor.ini' >'$shared/Kelvanor.ini'"

  # Root's Zorv opens the database with an engine of its own: it loads nothing of the
  # member's, and neither opens nor gives rights to the file the lock file's link names.
  run raiz zorv root ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu
  grep -q '^janela|TF_Menu|F_Menu|' "$log" \
    || fail "zorv did not open the database as root: $(cat "$log" "$logs/raiz.out")"
  untouched "root's zorv"
  never_loaded "root's programs"
  [ -z "$(find "$shared" ! -type d \( -user root -o -user firebird \))" ] \
    || fail "root's programs left files in the shared folder: $(find "$shared" ! -type d \( -user root -o -user firebird \))"
  grep -qx 'ServerMode = Super' /run/zorv/firebird/firebird.conf || fail "root's engine does not hold the database alone"

  # postinst again (the package installed anew, as an upgrade does): it follows none of the
  # member's links, the backup folder's replaced by one among them.
  as maria mv "$shared/backup" "$shared/backup-antigo"
  as maria ln -s /etc/zorv-alvo.d "$shared/backup"
  dpkg -i "$pkg" >"$logs/dpkg.log" 2>&1 || { cat "$logs/dpkg.log" >&2; exit 1; }
  untouched postinst
  [ ! -e "$shared/firebird" ] && [ ! -L "$shared/fblock/fb_init" ] \
    || fail "postinst left an earlier version's settings or a stale lock file: $(ls -la "$shared" "$shared/fblock")"
  [ "$(stat -c '%U %G %a %F' "$shared/backup")" = "root zorv 2770 directory" ] \
    || fail "postinst did not make the backup folder anew: $(stat -c '%U %G %a %F' "$shared/backup")"

  # Two members at once: while one Zorv stays open, a second opens the same embedded
  # database, the engine shared between them through the shared lock folder.
  run zorv zorv maria ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu ZORV_SONDA_ESPERA=8000 &
  first=$!
  await zorv '^janela|TF_Menu|' || fail "zorv did not open the database: $(cat "$logs/zorv.log" "$logs/zorv.out")"
  run zorv2 zorv joao ZORV_SONDA_CLIQUE=F_Senha:ButOK ZORV_SONDA_FIM=F_Menu
  wait "$first"
  for name in zorv zorv2; do
    log="$logs/$name.log"
    grep -q '^janela|TF_Menu|F_Menu|' "$log" \
      || fail "$name did not open the database: $(cat "$log" "$logs/$name.out")"
    [ -z "$(boxes)" ] || fail "$name showed a box: $(boxes)"
    grep -qx fim "$log" || fail "$name did not end as the probe ends it: $(cat "$log")"
  done
  [ -n "$(find "$shared/fblock" -user maria -print -quit)" ] \
    || fail "no lock file of the engine in the shared lock folder"

  # A member makes a backup from its window: proposed in the office's backup folder, written
  # there readable by the group and no one else, nothing half-written left beside it.
  run copia zorv maria ZORV_SONDA_CLIQUE=F_Senha:ButOK,F_Menu:ButBackup,F_Backup:BtnBck \
    ZORV_SONDA_FIM=F_Backup ZORV_SONDA_ESPERA=8000
  grep -q "^janela|TF_Backup|F_Backup|.*EdtLocal=$shared/backup\(~\|$\)" "$log" \
    || fail "the backup window did not propose the shared backup folder: $(cat "$log" "$logs/copia.out")"
  [ -z "$(boxes)" ] || fail "the backup showed a box: $(boxes)"
  copies=$(find "$shared/backup" -type f)
  [[ "$copies" =~ ^$shared/backup/BackupBasedeDados[0-9]{14}\.bck$ ]] \
    || fail "not one whole backup in the shared backup folder: $copies"
  [ "$(stat -c '%U %G %a' "$copies")" = "maria zorv 640" ] || fail "the backup's rights: $(stat -c '%U %G %a' "$copies")"

  # Someone outside the group learns which file and which group, and nothing else opens.
  run fora zorv pedro ZORV_SONDA_FIM=QMessageBox
  grep -q "^janela|QMessageBox|.*/opt/zorv/Kelvanor.ini.* do grupo zorv, e o usuário pedro não faz parte" "$log" \
    || fail "no message naming the file and the group: $(cat "$log" "$logs/fora.out")"
  grep -q 'F_Senha' "$log" && fail "the login window opened for a user outside the group"

  # A member whose group may not read the file (someone made it the owner's only) is not
  # told to join the group he is in.
  chmod 600 "$shared/Kelvanor.ini"
  chown root "$shared/Kelvanor.ini"
  run sem-direito zorv maria ZORV_SONDA_FIM=QMessageBox
  grep -q "^janela|QMessageBox|.*O usuário maria não tem permissão para ler o arquivo /opt/zorv/Kelvanor.ini" "$log" \
    || fail "no message for a member without the right: $(cat "$log" "$logs/sem-direito.out")"

  never_loaded "the programs"
  untouched "the programs"
  ;;
*)
  echo "unknown step $step" >&2
  exit 2
  ;;
esac

[ "$failures" -eq 0 ]
