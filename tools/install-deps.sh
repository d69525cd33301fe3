#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need. Runs as root (or through sudo);
# packages already present are left alone, so a second run takes a second.
#   tools/install-deps.sh [GROUP ...]     (no argument: every group but bench and the two of
#                                          run-linux.sh)
# The groups:
#   core        the compilers and test libraries of the core (native, mingw-w64, clang, sanitizers)
#   media       what the media generators run
#   win32       the Windows program's build
#   linux       the Linux program's build, tests and package (with linux-run)
#   e2e         the end-to-end desktops (Xvfb, window manager, trays, sound server, Wine, Wayland)
#   pipewire    the sound servers of most desktops today (pipewire, wireplumber, pipewire-pulse)
#               for the Linux program's tests, unpacked from Debian's packages into build/pipewire
#               rather than installed, so that they replace nothing on the machine (the other
#               tests use PulseAudio; an installed pipewire-pulse would also start for every user
#               who logs in); only the plain libraries they need are installed
#   bench       what the benchmarks need beyond the tests (stress-ng, for figures under a CPU load)
#   linux-run   only what building and running the Linux program needs (tools/run-linux.sh)
#   linux-tour  the private desktop of tools/run-linux.sh's tour, on a machine without a display
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(core media win32 linux e2e pipewire)

# The compiler, the build tools, Qt's widgets and the sound server's client library; a CJK font
# for the Chinese menus and cards, and Qt's Wayland platform for desktops without X.
linux_run=(cmake ninja-build g++ pkgconf qt6-base-dev libpulse-dev libxcb1-dev fonts-noto-cjk qt6-wayland)

pkgs=()
need_i386=0
unpack_pipewire=0
for g in "${groups[@]}"; do
  case "$g" in
    core)  pkgs+=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                  g++-mingw-w64-i686-posix) ;;
    win32) pkgs+=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 python3-numpy python3-pil e2fsprogs) ;;
    media) pkgs+=(python3-pil python3-numpy espeak-ng sox fonts-noto-cjk fonts-dejavu-core
                  fonts-sil-charis) ;;
    linux) pkgs+=("${linux_run[@]}" qt6-qpa-plugins qt6-image-formats-plugins desktop-file-utils appstream
                  strace python3-numpy python3-pil libxtst6 libxfixes3 dpkg-dev file lintian debootstrap) ;;
    linux-run) pkgs+=("${linux_run[@]}") ;;
    linux-tour) pkgs+=(xvfb xdotool imagemagick x11-utils openbox trayer pulseaudio pulseaudio-utils python3-numpy
                       python3-pil) ;;
    e2e)   pkgs+=(xvfb xdotool imagemagick x11-apps x11-utils openbox trayer pulseaudio pulseaudio-utils sox
                  locales fonts-noto-cjk wine wine32:i386 weston xwayland dbus-daemon dbus-bin libglib2.0-bin
                  systemd
                  haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils)
           need_i386=1 ;;
    pipewire) pkgs+=(libpipewire-0.3-0 libspa-0.2-modules liblilv-0-0 liblua5.3-0 libwebrtc-audio-processing1
                     libsndfile1 libasound2 libglib2.0-0 libdbus-1-3 libavahi-client3 libreadline8 libncursesw6
                     libssl3 libsystemd0 libudev1 libpulse0 dbus-daemon pulseaudio-utils)
              unpack_pipewire=1 ;;
    bench) pkgs+=(stress-ng util-linux) ;;
    *) echo "install-deps: unknown group '$g'" >&2; exit 2 ;;
  esac
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ $need_i386 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# PipeWire's own packages, unpacked once per version into build/pipewire.
if [ $unpack_pipewire = 1 ]; then
  # The servers load libpipewire and the SPA plugins from the system: their own packages are taken
  # in the very version installed.
  version=$(dpkg-query -W -f='${Version}' libpipewire-0.3-0)
  pipewire_packages=(pipewire-bin="$version" pipewire-pulse="$version" libpipewire-0.3-modules="$version"
                     wireplumber libwireplumber-0.4-0)
  pipewire_root="$(cd "$(dirname "$0")/.." && pwd)/build/pipewire"
  stamp="$pipewire_root/.unpacked-$version"
  if [ ! -f "$stamp" ]; then
    downloads=$(mktemp -d)
    chmod 755 "$downloads"
    download() {
      (cd "$downloads" && apt-get download -q "${pipewire_packages[@]}" 2>&1 \
        | grep -v '^W: Download is performed unsandboxed' || true)
    }
    download
    if [ "$(ls "$downloads"/*.deb 2>/dev/null | wc -l)" != "${#pipewire_packages[@]}" ]; then
      $SUDO apt-get update -q  # the package lists may be missing or old
      download
    fi
    if [ "$(ls "$downloads"/*.deb 2>/dev/null | wc -l)" != "${#pipewire_packages[@]}" ]; then
      echo "install-deps: could not download ${pipewire_packages[*]}" >&2
      rm -rf "$downloads"
      exit 1
    fi
    rm -rf "$pipewire_root"
    mkdir -p "$pipewire_root"
    for deb in "$downloads"/*.deb; do dpkg-deb -x "$deb" "$pipewire_root"; done
    rm -rf "$downloads"
    touch "$stamp"
  fi
fi

# Wine takes its ANSI code page from the locale: the Windows program's tests run with zh_CN.UTF-8
# (936), and check the settings file under ja_JP (932), ko_KR (949) and zh_TW (950) too.
if printf '%s\n' "${groups[@]}" | grep -qx e2e; then
  for locale_name in zh_CN ja_JP ko_KR zh_TW; do
    if ! locale -a 2>/dev/null | grep -qix "${locale_name}.utf8"; then
      $SUDO localedef -i "$locale_name" -f UTF-8 "${locale_name}.UTF-8"
    fi
  done
fi
