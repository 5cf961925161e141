#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows once per machine, from Debian's own qt6-base source package,
# with Debian's MinGW-w64 and Debian's Qt as the host Qt (moc, rcc, uic), and prints the folder it
# is installed in (the last line of its output). The build is cached in $KT_QT_WINDOWS_CACHE
# (/var/cache/kt-qt-mingw unless told), keyed by a hash of its configuration (the source
# package, the options below and the toolchain file): a changed configuration builds again, an
# unchanged one is reused at once.
#
# Only what the Windows programs use: Core, Gui, Widgets, Network (local sockets), PrintSupport
# and Test (the unit tests), the windows platform plugin, the Windows styles, and the picture
# formats the disc holds beyond the built-in BMP and PNG (ICO logos, JPEG pictures in
# documents). No ICU (the code pages are the system's own), no OpenGL, no SQL, no D-Bus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${KT_QT_WINDOWS_CACHE:-/var/cache/kt-qt-mingw}
toolchain=$top/cmake/mingw-w64-x86_64.cmake
version=6.4.2
package=qt6-base=$version+dfsg-10

features=(
  # modules and libraries the programs do not use
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
  # Qt 6.4 builds its DirectWrite font engine only with Direct2D, yet Print Support calls it
  # whenever DirectWrite is on (Qt6PrintSupport.dll then fails to link): the GDI font engine
  # draws and prints the pages' text instead
  -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
  # dynamicgl stays on by itself without OpenGL, and the windows platform plugin then asks for
  # OpenGL's classes (qwindowswindow.cpp does not compile)
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_icu=OFF -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF -DFEATURE_openssl=OFF
  -DFEATURE_sctp=OFF -DFEATURE_brotli=OFF -DFEATURE_gssapi=OFF -DFEATURE_libproxy=OFF
  -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
  # everything bundled with Qt, so that no other DLL comes along
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_textmarkdownreader=OFF
  # Debian's source leaves out the Wintab headers; the catalogue takes no pen input
  -DFEATURE_tabletevent=OFF
  # parts of Gui and Widgets the pages never reach
  -DFEATURE_gif=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
  # (the calendar widget stays: QPrintDialog needs QDateTimeEdit, which needs it)
  -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
  -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_wizard=OFF -DFEATURE_undoview=OFF
  -DFEATURE_printpreviewdialog=OFF -DFEATURE_printpreviewwidget=OFF
  -DFEATURE_sql_odbc=OFF -DFEATURE_sql_sqlite=OFF
)
configuration=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DFEATURE_optimize_size=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DFEATURE_pkg_config=OFF
  "${features[@]}"
)

key=$( (echo "$package ${configuration[*]}"; cat "$toolchain") | sha256sum | cut -c1-16)
prefix=$cache/qt-$version-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time per machine: a second caller waits and then finds it done.
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# A build that was cut short (a machine stopped, a session ended) goes on where it stopped: its
# configuration is the same, since the key is. Anything else starts afresh.
work=$cache/work-$key
started=$(date +%s)
rm -rf "$prefix"
if [ -f "$work/.configured" ]; then
  echo "== going on with the build of Qt $version for Windows ($work/build)"
else
  rm -rf "$work"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

  # Debian's source package through a list of our own, so the machine's apt setup stays as it is.
  cat >"$work/apt/debian.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_private=(-o "Dir::Etc::SourceList=$work/apt/debian.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
  echo "== fetching Debian's qt6-base $version source"
  apt-get "${apt_private[@]}" update -qq
  (cd "$work/src" && apt-get "${apt_private[@]}" source --download-only -qq "$package")
  # apt checked the files against the signed index it fetched; dpkg-source has no key of its own.
  dpkg-source --no-check -x "$work"/src/qt6-base_*.dsc "$work/src/qtbase" >/dev/null

  echo "== configuring Qt $version for Windows ($work/build)"
  cmake -S "$work/src/qtbase" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${configuration[@]}" >"$work/configure.log"
  touch "$work/.configured"
fi
echo "== building Qt $version for Windows (log: $work/build.log)"
cmake --build "$work/build" --parallel "$(nproc)" >>"$work/build.log"
cmake --install "$work/build" >/dev/null
# What the disc carries of Qt is licensed as Debian's package says; keep that beside it, with
# the source package it was built from.
cp "$work/src/qtbase/debian/copyright" "$prefix/copyright"
echo "$package" >"$prefix/source-package"
echo "$(($(date +%s) - started)) seconds, $(grep -c '^\[' "$work/build.log" || true) steps" >"$prefix/build-time"
touch "$prefix/.complete"
rm -rf "$work"
# Builds of an older configuration are no longer used.
for old in "$cache"/qt-*; do
  [ "$old" != "$prefix" ] && rm -rf "$old"
done
echo "$prefix"
