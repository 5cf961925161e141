#!/usr/bin/env bash
# services.sh start|stop|cupsd DIR: the real services the system tests use, started once per test run
# (a CTest fixture) under $KT_SYS (the build tree's kt-system folder):
#   Xvfb on :$KT_DISPLAY; PulseAudio with a null sink as its default sink; a private cupsd with one
#   default PDF queue "kt-pdf" (cups-pdf) writing finished jobs to pdf/; xdg-open configured to
#   hand http, https and mailto to a recorder that appends its argument to opened.log; and, when
#   the run tests Windows programs ($KT_WINE=1), a Wine prefix in wine/ made once for the run
#   (wineboot is slow) with its server kept running, on that X server, sound server and CUPS.
set -uo pipefail
KT_SYS=${KT_SYS:-/tmp/kt-system}
DISPLAY_NUM=${KT_DISPLAY:-87}
PDF_CONF=ktsystem$DISPLAY_NUM   # one cups-pdf configuration per build tree

start_xvfb() {
  # -noreset: by default the server starts afresh whenever its last client leaves, and a
  # program that connects in that moment may find no display; the tests' short xdotool calls
  # leave the server without clients many times.
  Xvfb :$DISPLAY_NUM -screen 0 1024x768x24 -nolisten tcp -noreset -dpi 96 >"$KT_SYS/log/xvfb.log" 2>&1 &
  echo $! >"$KT_SYS/xvfb.pid"
  for _ in $(seq 100); do DISPLAY=:$DISPLAY_NUM xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2; return 1
}

start_pulse() {
  mkdir -p "$KT_SYS/pulse"
  XDG_RUNTIME_DIR="$KT_SYS/run" HOME="$KT_SYS/home" pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --use-pid-file=no --disallow-exit \
    --load="module-null-sink sink_name=kt_null" \
    --load="module-native-protocol-unix socket=$KT_SYS/pulse/native auth-anonymous=1" \
    >"$KT_SYS/log/pulse.log" 2>&1 &
  echo $! >"$KT_SYS/pulse.pid"
  for _ in $(seq 100); do PULSE_SERVER=unix:$KT_SYS/pulse/native pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "PulseAudio did not start" >&2; return 1
}

# A cupsd of its own under $1, listening on $1/cups.sock, with no queues; its process id in
# $1/cupsd.pid.
start_cupsd() {
  local c=$1
  mkdir -p "$c"/{spool,cache,state,log,ppd,tmp}
  chmod 1777 "$c/tmp"
  cat >"$c/cupsd.conf" <<CONF
Listen $c/cups.sock
LogLevel warn
PreserveJobHistory Yes
PreserveJobFiles No
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  # Job names are what the print tests read back: show them to everybody.
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$c/cups-files.conf" <<CONF
ServerRoot $c
RequestRoot $c/spool
CacheDir $c/cache
StateDir $c/state
TempDir $c/tmp
AccessLog $c/log/access_log
ErrorLog $c/log/error_log
PageLog $c/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
CONF
  /usr/sbin/cupsd -f -c "$c/cupsd.conf" -s "$c/cups-files.conf" >"$c/log/cupsd.log" 2>&1 &
  echo $! >"$c/cupsd.pid"
  for _ in $(seq 100); do [ -S "$c/cups.sock" ] && lpstat -h "$c/cups.sock" -r >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "cupsd did not start" >&2; return 1
}

start_cups() {
  local c=$KT_SYS/cups
  mkdir -p "$KT_SYS/pdf"
  chmod 1777 "$KT_SYS/pdf"
  start_cupsd "$c" || return 1
  # cups-pdf reads /etc/cups/cups-pdf-<queue name in the device URI>.conf: ours has its own
  # name and leaves the machine's configuration alone.
  cat >/etc/cups/cups-pdf-$PDF_CONF.conf <<CONF
Out $KT_SYS/pdf
AnonDirName $KT_SYS/pdf
Label 0
TitlePref 1
Grp root
Log $KT_SYS/log
LogType 3
CONF
  cp "$c/cupsd.pid" "$KT_SYS/cupsd.pid"
  lpadmin -h "$c/cups.sock" -p kt-pdf -E -v cups-pdf:/$PDF_CONF -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd &&
    lpadmin -h "$c/cups.sock" -d kt-pdf
}

setup_opener() {
  local data=$KT_SYS/xdg/data config=$KT_SYS/xdg/config
  mkdir -p "$data/applications" "$config"
  cat >"$KT_SYS/record-open.sh" <<REC
#!/bin/sh
# Records what the desktop was asked to open: each argument on a line of its own.
for arg in "\$@"; do printf '%s\\n' "\$arg" >> "$KT_SYS/opened.log"; done
REC
  chmod +x "$KT_SYS/record-open.sh"
  cat >"$data/applications/kt-recorder.desktop" <<DESK
[Desktop Entry]
Type=Application
Name=Opened-address recorder
Exec=$KT_SYS/record-open.sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;text/html;
NoDisplay=true
DESK
  cat >"$config/mimeapps.list" <<LIST
[Default Applications]
x-scheme-handler/http=kt-recorder.desktop
x-scheme-handler/https=kt-recorder.desktop
x-scheme-handler/mailto=kt-recorder.desktop
text/html=kt-recorder.desktop
LIST
  : >"$KT_SYS/opened.log"
}

# Wine's own environment for the tests' programs: its prefix, the tests' sound and print servers.
wine_env() {
  export WINEPREFIX=$KT_SYS/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export DISPLAY=:$DISPLAY_NUM PULSE_SERVER=unix:$KT_SYS/pulse/native XDG_RUNTIME_DIR=$KT_SYS/run
  export CUPS_SERVER=$KT_SYS/cups/cups.sock
}

start_wine() {
  [ "${KT_WINE:-0}" = 1 ] || return 0
  # A persistent server keeps Wine's own services running between the tests' programs, which
  # then start in seconds; the prefix takes the printers CUPS has now, so the queue is first.
  ( wine_env
    mkdir -p "$WINEPREFIX" &&
      wineserver -p >"$KT_SYS/log/wine.log" 2>&1 &&
      wineboot -i >>"$KT_SYS/log/wine.log" 2>&1 ) || { echo "Wine's prefix could not be made" >&2; return 1; }
}

stop_all() {
  if [ -d "$KT_SYS/wine" ]; then
    ( wine_env; wineserver -k 2>/dev/null )
  fi
  for svc in cupsd pulse xvfb; do
    if [ -f "$KT_SYS/$svc.pid" ]; then
      kill "$(cat "$KT_SYS/$svc.pid")" 2>/dev/null
      rm -f "$KT_SYS/$svc.pid"
    fi
  done
  rm -f /etc/cups/cups-pdf-$PDF_CONF.conf
}

case "${1:-}" in
  cupsd)
    # A print server of a test's own, with no queues (the queue device cups-pdf:/$PDF_CONF
    # writes into $KT_SYS/pdf like the shared one).
    start_cupsd "$2" ;;
  start)
    stop_all
    rm -rf "$KT_SYS"
    mkdir -p "$KT_SYS"/{log,run,home}
    chmod 700 "$KT_SYS/run"
    start_xvfb && start_pulse && start_cups && setup_opener && start_wine || { stop_all; exit 1; }
    echo "services up under $KT_SYS"
    ;;
  stop) stop_all ;;
  *) echo "usage: $0 start|stop|cupsd DIR" >&2; exit 2 ;;
esac
