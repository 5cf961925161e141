#!/usr/bin/env bash
# screenshot-tour.sh BIN SHOTS: runs the catalogue (current directory = the disc) under a
# private Xvfb, clicks through the title screen and both menus with xdotool, saves screenshots
# into SHOTS, and ends the program with the title screen's exit button.
# Places: the 528x499 title window and the 690x499 menus are centred on the 1024x768 screen;
# the menu page lies 1 pixel inside the menu's edge.
set -euo pipefail
bin=$1; shots=$2
mkdir -p "$shots"
export DISPLAY=:${KT_XVFB_DISPLAY:-73}
export QT_QPA_PLATFORM=xcb
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset -dpi 96 >/dev/null 2>&1 &
xvfb=$!
app=""
trap 'if [ -n "$app" ]; then kill $app 2>/dev/null || true; fi; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

title_x=$(( (1024 - 528) / 2 )); title_y=$(( (767 - 498) / 2 ))
menu_x=$(( (1023 - 689) / 2 + 1 )); menu_y=$(( (767 - 498) / 2 + 1 ))
click_title() { xdotool mousemove $((title_x + $1)) $((title_y + $2)) click 1; }
# Menu page coordinates (the key table's places).
at_menu() { xdotool mousemove $((menu_x + $1)) $((menu_y + $2)); }
click_menu() { at_menu "$1" "$2"; sleep 0.2; xdotool click 1; }
shot() { import -window root "$shots/$1.png"; echo "saved $shots/$1.png"; }

"$bin/catalogue" -ns &
app=$!
sleep 4
shot 01-title

for lang in rus eng; do
  if [ $lang = rus ]; then click_title 45 337; else click_title 45 425; fi   # the language picture
  sleep 2.5                                    # the keys are drawn within a second of showing
  shot 02-menu-$lang
  at_menu 550 180; sleep 0.5                   # over the catalogue key
  shot 03-menu-$lang-catalogue-key-hovered
  xdotool mousemove 5 5
  click_menu 640 458; sleep 2                  # the exit key closes the menu a second later
done
shot 04-title-again
click_title 12 12                              # the red exit dot ends the program
for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
if kill -0 $app 2>/dev/null; then echo "the catalogue did not end" >&2; exit 1; fi
app=""
echo "screenshots in $shots"
