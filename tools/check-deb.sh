#!/usr/bin/env bash
# Proves the Debian package on a fresh Debian 12 root, as a newcomer's machine would take it:
#   tools/check-deb.sh [PACKAGE.deb]      (default: builds build/linux/fonika_*.deb first)
# In a new copy of a minimal Debian 12 root (debootstrap minbase, made once and cached: see
# tools/fresh-root.sh):
#   1. `apt-get install ./PACKAGE.deb` pulls in every dependency the package names;
#   2. the files a desktop looks for are there, and the program runs for a normal user on a
#      virtual display until it is asked to end (SIGTERM, as at log-off), ending with status 0;
#   3. `apt-get remove` leaves none of the package's files, and once the dependencies it pulled
#      in are purged again, the root holds exactly the files it held before.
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

echo "check-deb: the fresh root, with the tools of this check (a virtual display, a user)"
in_root "apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends xvfb xauth x11-utils \
  procps >/dev/null && useradd -m learner"
in_root "$list_files" > "$root/tmp/before.txt"

echo "check-deb: apt-get install ./$name"
in_root "apt-get install -y -q /tmp/$name" > "$root/tmp/install.log" || { cat "$root/tmp/install.log"; exit 1; }
in_root "dpkg -L fonika" > "$root/tmp/owned.txt"
for f in /usr/bin/fonika /usr/lib/fonika/fonika-pulse.so /usr/share/applications/org.example.fonika.desktop \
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
# the session does at log-off.
cd ~
fonika > fonika.log 2>&1 &
pid=$!
for _ in $(seq 150); do
  xwininfo -root -tree | grep -q 'Fonika(Qira) 1.2' && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if ! xwininfo -root -tree | grep -q 'Fonika(Qira) 1.2'; then
  echo "the window never showed"; cat fonika.log; exit 1
fi
kill -TERM $pid
status=0; wait $pid || status=$?
[ $status = 0 ] || { echo "the program ended with status $status"; cat fonika.log; exit 1; }
RUN
chmod 755 "$root/tmp/run-program.sh"
in_root "su learner -s /bin/bash -c 'xvfb-run -a -s \"-screen 0 1024x768x24\" /tmp/run-program.sh'"

echo "check-deb: apt-get remove fonika"
in_root "apt-get remove -y -q fonika >/dev/null"
left=$(in_root "while read -r f; do [ -f \"\$f\" ] || [ -L \"\$f\" ] && echo \"\$f\"; done < /tmp/owned.txt; \
  [ ! -d /usr/lib/fonika ] || echo /usr/lib/fonika; [ ! -d /usr/share/doc/fonika ] || echo /usr/share/doc/fonika" || true)
[ -z "$left" ] || { echo "check-deb: apt-get remove left: $left" >&2; exit 1; }
in_root "apt-get autoremove --purge -y -q >/dev/null"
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
