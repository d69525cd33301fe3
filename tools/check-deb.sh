#!/usr/bin/env bash
# Proves the Debian package on a fresh Debian 12 root, as a newcomer's machine would take it:
#   tools/check-deb.sh [PACKAGE.deb]      (default: builds build/linux/fonika_*.deb first)
# In a new copy of a minimal Debian 12 root (debootstrap minbase, made once and cached: see
# tools/fresh-root.sh):
#   1. the package has no maintainer scripts, and `apt-get install ./PACKAGE.deb` pulls in every
#      dependency the package names;
#   2. the files a desktop looks for are there, and the program runs for a normal user on a
#      virtual display until it is asked to end (SIGTERM, as at log-off), ending with status 0;
#      its first start writes no autostart entry; once the user has turned 随系统启动 on, the
#      entry it writes names the installed program (TryExec, Exec);
#   3. `apt-get remove` leaves none of the package's files and no record in dpkg's database (no
#      "rc" state, `dpkg -S` knows none of the files), and once the dependencies it pulled in are
#      purged again, the root holds exactly the files it held before; the user's home holds only
#      what the user made (the settings, the autostart entry asked for), and GLib's launcher skips
#      that entry now that the program it names is gone.
# Needs root (chroot, bind mounts) and the Debian archive. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-}
if [ -z "$deb" ]; then
  cmake --preset linux >/dev/null
  rm -f build/linux/fonika_*.deb
  cmake --build --preset linux -j "$(nproc)" --target package >/dev/null
  deb=$(ls build/linux/fonika_*.deb)
fi
deb=$(readlink -f "$deb")
echo "check-deb: $deb"
# Maintainer scripts (ldconfig calls, for one) keep a removed package in dpkg's records ("rc")
# until it is purged: the package needs none.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vxE '|control|md5sums' || true)
[ -z "$scripts" ] || { echo "check-deb: the package has maintainer scripts: $scripts" >&2; exit 1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

. tools/fresh-root.sh
fresh_root_new
root=$fresh_root
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() { fresh_root_run "$1"; }

# Everything but what changes by itself (caches, logs, apt's and dpkg's own records, homes).
list_files='find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
  -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /home \
  -o -path /root \) -prune -o -print | sort'

echo "check-deb: the fresh root, with the tools of this check (a virtual display, GLib's launcher, a user)"
in_root "apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends xvfb xauth x11-utils \
  procps libglib2.0-bin >/dev/null && useradd -m learner && install -d -m 700 -o learner -g learner /run/user/\$(id -u learner)"
in_root "find ~learner -mindepth 1 | sort" > "$root/tmp/home-before.txt"
in_root "$list_files" > "$root/tmp/before.txt"

echo "check-deb: apt-get install ./$name"
in_root "apt-get install -y -q /tmp/$name" > "$root/tmp/install.log" || { cat "$root/tmp/install.log"; exit 1; }
in_root "dpkg -L fonika" > "$root/tmp/owned.txt"
for f in /usr/bin/fonika /usr/lib/$multiarch/fonika/fonika-pulse.so /usr/share/applications/org.example.fonika.desktop \
         /usr/share/metainfo/org.example.fonika.metainfo.xml /usr/share/icons/hicolor/48x48/apps/org.example.fonika.png \
         /usr/share/doc/fonika/copyright /usr/share/doc/fonika/changelog.Debian.gz /usr/share/man/man1/fonika.1.gz; do
  grep -qx "$f" "$root/tmp/owned.txt" || { echo "check-deb: the package lacks $f" >&2; exit 1; }
done
missing=$(in_root "dpkg-query -W -f='\${Depends}' fonika | tr ',' '\n' | sed 's/|.*//; s/(.*//; s/ //g' \
  | while read -r p; do [ -z \"\$p\" ] || dpkg-query -W -f='\${Status}' \"\$p\" 2>/dev/null \
  | grep -q 'install ok installed' || echo \"\$p\"; done")
[ -z "$missing" ] || { echo "check-deb: dependencies not installed: $missing" >&2; exit 1; }

echo "check-deb: the program runs for a normal user and ends at log-off"
cat > "$root/tmp/run-program.sh" <<'RUN'
#!/bin/bash
# Starts the installed program on this virtual display, waits for its window, then ends it as
# the session does at log-off (which saves the settings).
cd ~
log=/tmp/fonika-$(date +%s%N).log
fonika > "$log" 2>&1 &
pid=$!
for _ in $(seq 150); do
  xwininfo -root -tree | grep -q 'Fonika(Qira) 1.2' && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if ! xwininfo -root -tree | grep -q 'Fonika(Qira) 1.2'; then
  echo "the window never showed"; cat "$log"; exit 1
fi
kill -TERM $pid
status=0; wait $pid || status=$?
[ $status = 0 ] || { echo "the program ended with status $status"; cat "$log"; exit 1; }
RUN
chmod 755 "$root/tmp/run-program.sh"
# As in a desktop session, with the user's runtime folder (else the sound server's client library
# keeps a link to one in the home).
as_learner() { in_root "su learner -s /bin/bash -c $(printf %q "XDG_RUNTIME_DIR=/run/user/\$(id -u) && export XDG_RUNTIME_DIR && $1")"; }
as_learner 'xvfb-run -a -s "-screen 0 1024x768x24" /tmp/run-program.sh'
entry="~learner/.config/autostart/'Tavimo(Qira).desktop'"  # as the root's shell reads it
in_root "[ ! -e $entry ]" || { echo "check-deb: the first start wrote an autostart entry" >&2; exit 1; }
settings=$(in_root "iconv -f GBK -t UTF-8 ~learner/.config/fonika/Fonika.ini")
grep -qx $'随系统启动=假\r' <<<"$settings" || { echo "check-deb: a first start saved: $settings" >&2; exit 1; }

echo "check-deb: the user turns 随系统启动 on; the entry names the installed program"
as_learner 'f=~/.config/fonika/Fonika.ini; iconv -f GBK -t UTF-8 "$f" | sed "s/^随系统启动=假/随系统启动=真/" \
  | iconv -f UTF-8 -t GBK > "$f.new" && mv "$f.new" "$f" && xvfb-run -a -s "-screen 0 1024x768x24" /tmp/run-program.sh'
written=$(in_root "cat $entry")
for line in 'Name=Fonika(Qira)' 'Icon=org.example.fonika' 'TryExec=/usr/bin/fonika' 'Exec=/usr/bin/fonika 隐藏'; do
  grep -qxF "$line" <<<"$written" || { printf 'check-deb: the entry lacks %s:\n%s\n' "$line" "$written" >&2; exit 1; }
done

echo "check-deb: apt-get remove fonika"
in_root "apt-get remove -y -q fonika >/dev/null"
left=$(in_root "while read -r f; do [ -f \"\$f\" ] || [ -L \"\$f\" ] && echo \"\$f\"; done < /tmp/owned.txt; \
  [ ! -d /usr/lib/$multiarch/fonika ] || echo /usr/lib/$multiarch/fonika; \
  [ ! -d /usr/share/doc/fonika ] || echo /usr/share/doc/fonika" || true)
[ -z "$left" ] || { echo "check-deb: apt-get remove left: $left" >&2; exit 1; }
# dpkg forgets the package (no config-files state waiting for a purge) and owns none of its files.
state=$(in_root "dpkg-query -W -f='\${db:Status-Abbrev}' fonika 2>/dev/null || true")
[ -z "$state" ] || [ "${state:0:2}" = un ] || { echo "check-deb: dpkg still records fonika as '$state'" >&2; exit 1; }
owners=$(in_root "while read -r f; do [ -d \"\$f\" ] || dpkg -S \"\$f\" 2>/dev/null; done < /tmp/owned.txt" || true)
[ -z "$owners" ] || { echo "check-deb: dpkg -S still finds: $owners" >&2; exit 1; }
# The user's home: what was there, the settings the user saved and the entry the user asked for.
in_root "find ~learner -mindepth 1 | sort" > "$root/tmp/home-after.txt"
home_new=$(comm -13 "$root/tmp/home-before.txt" "$root/tmp/home-after.txt" | tr '\n' ' ')
home_made="/home/learner/.config /home/learner/.config/autostart /home/learner/.config/autostart/Tavimo(Qira).desktop \
/home/learner/.config/fonika /home/learner/.config/fonika/Fonika.ini "
[ "$home_new" = "$home_made" ] || { echo "check-deb: the home holds more than the user made: $home_new" >&2; exit 1; }
# The entry stays, the user's own, but desktops skip it: its TryExec names a program that is gone.
in_root "[ ! -e /usr/bin/fonika ]"
skipped=$(as_learner "gio launch $entry 2>&1 || true")
grep -q 'Unable to load application information' <<<"$skipped" \
  || { echo "check-deb: GLib's launcher did not skip the entry: $skipped" >&2; exit 1; }
# What the install brought in goes again, the packages its recommendations pulled in too: some of
# them are also recommended or suggested by a package that was there before (perl, for one), and
# apt would keep them for that.
in_root "apt-get autoremove --purge -y -q -o APT::AutoRemove::RecommendsImportant=false \
  -o APT::AutoRemove::SuggestsImportant=false >/dev/null"
in_root "$list_files" > "$root/tmp/after.txt"
diff "$root/tmp/before.txt" "$root/tmp/after.txt" > "$root/tmp/diff.txt" || true
# What is gone or new: a fault of the package when it is named for the program or lies in a folder
# where the package put files; anything else was left by the dependencies' own scripts (systemd
# makes /etc/machine-id on installation, for one) and is only shown.
owned_dirs=$(sed 's|/[^/]*$||' "$root/tmp/owned.txt" | sort -u)
faults=""
others=""
while read -r mark path; do
  case "$mark" in '<'|'>') ;; *) continue ;; esac
  if [ "$mark" = '<' ] || grep -qiE 'fonika|tavimo' <<<"$path" || grep -qxF "$(dirname "$path")" <<<"$owned_dirs"; then
    faults+="  $mark $path"$'\n'
  else
    others+="  $mark $path"$'\n'
  fi
done < "$root/tmp/diff.txt"
[ -z "$others" ] || printf 'check-deb: left by the dependencies, not by the package:\n%s' "$others"
[ -z "$faults" ] || { printf 'check-deb: the package left its mark on the root:\n%s' "$faults" >&2; exit 1; }
echo "check-deb: passed ($(grep -c '^Setting up' "$root/tmp/install.log") packages set up by the install; \
the package removed without a trace)"
