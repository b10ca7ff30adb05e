#!/usr/bin/env bash
# The main road through the shell as a user walks it, under Xvfb, from a
# copy of the game folder: the main menu, Fly Now (whose first visit builds
# the campaign), a new pilot with a typed call sign saved on Pilot Data
# (the picture picker opened and cancelled on the way), the five Fly Now
# pages, theatre 2 and a generated mission flown until the in-flight menu
# ends it, the mission still chosen after the flight, the Graphics screen's
# resolution changed and applied, the Controls screen paged, the main menu
# and Quit with exit code 0. Then the
# player file and the applied preferences are on disk.
# Each screen is awaited by polling pictures of the window from the X
# server; the screens' pictures are compared with the stored ones.
#   run_main_road.sh GAME_DIR REFERENCE_DIR
# With ULMARA_E2E_RECORD set to a folder, a stored picture that is missing
# is taken once the screen is still and written there instead.
set -euo pipefail
game=$1
references=$2
scratch=$(mktemp -d)
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$scratch"' EXIT
fresh_game_copy

# A picture of the screen, or of a part of it: the file, then a geometry
# such as 220x190+285+200.
take() {
  import -window root "$scratch/raw.png" 2>/dev/null || return 1
  if [[ -n "${2:-}" ]]; then
    convert "$scratch/raw.png" -crop "$2" +repage "$1"
  else
    mv "$scratch/raw.png" "$1"
  fi
}

# Keys one at a time, as a user steps through menus; text at xdotool's own
# typing speed, faster than the frames.
keys() { xdotool key --delay 150 "$@"; }
type_text() { xdotool type "$1"; }

# The places of the controls on the 800 x 600 screens.
fly_now_x=400 fly_now_y=180           # main menu
tab_x=95 tab_y=(110 162 214 266 318)  # Fly Now's pages
new_pilot_x=385 new_pilot_y=335
fly_x=710 fly_y=494 main_menu_x=710 main_menu_y=538
graphics_x=290 controls_x=440 settings_y=35
theatre_open_x=420 theatre_open_y=170 theatre_2_x=250 theatre_2_y=226
missions_x=270 missions_y=146
photo_pick_x=100 photo_pick_y=305 picker_cancel_x=470 picker_cancel_y=451
call_sign_x=380 call_sign_y=270
save_x=720 save_y=566 # Save on Pilot Data, Apply on Graphics, Back on Controls
resolution_open_x=450 resolution_open_y=270 resolution_800_x=300 resolution_800_y=309
controls_tab_x=(79 203 327 451 575) controls_tab_y=100
flight_menu=300x250+250+175 end_flight=170x45+376+306 # the in-flight menu, its End Flight

start_display
start_program
await_window
await_screen menu.png main-menu.png "the main menu"

# The first visit of Fly Now builds the campaign, which takes a while.
click $fly_now_x $fly_now_y
await_screen flynow.png flynow.png "the Fly Now screen" 240
click $tab_x "${tab_y[0]}"
await_screen flynow-pilot.png flynow-pilot.png "the pilot page"

# A new pilot: the picker opened and cancelled, the call sign typed, saved.
click $new_pilot_x $new_pilot_y
await_screen pilot-data.png pilot-data.png "the Pilot Data screen"
click $photo_pick_x $photo_pick_y
await_screen picker.png picker.png "the picture picker"
click $picker_cancel_x $picker_cancel_y
await_screen pilot-data-again.png pilot-data.png "Pilot Data after the picker"
click $call_sign_x $call_sign_y
keys End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
type_text Falco
await_screen pilot-data-falco.png pilot-data-falco.png "the typed call sign"
click $save_x $save_y
await_screen flynow-saved.png flynow.png "Fly Now after the new pilot"
[[ -f "$scratch/game/Players/Falco.pyr" ]] || fail "no player file for the new pilot"

# The five pages, the new pilot's first.
pages=(pilot mission aircraft opposition conditions)
for page in 0 1 2 3 4; do
  click $tab_x "${tab_y[page]}"
  await_screen "page-$page.png" "flynow-page-${pages[page]}.png" "the ${pages[page]} page"
done

# Theatre 2, then a generated mission, flown.
click $theatre_open_x $theatre_open_y
await_screen theatres.png flynow-theatres.png "the theatre list"
click $theatre_2_x $theatre_2_y
await_screen theatre-2.png flynow-theatre-2.png "theatre 2 chosen"
click $tab_x "${tab_y[1]}"
await_screen mission-page.png flynow-page-mission.png "the mission page again"
click $missions_x $missions_y
await_screen mission.png flynow-mission.png "a generated mission chosen"
click $fly_x $fly_y

# The flight: Escape until its menu is up, then to End Flight and Enter.
# Recording, the menu is opened once the picture moves (the flight is on).
if [[ ! -f "$references/flight-menu.png" && -n "${ULMARA_E2E_RECORD:-}" ]]; then
  take "$scratch/before.png"
  for _ in $(seq 1 240); do
    sleep 1
    take "$scratch/now.png" || continue
    d=$(difference "$scratch/now.png" "$scratch/before.png")
    mv "$scratch/now.png" "$scratch/before.png"
    # Moving, but not the change from one screen to another.
    [[ "$d" != 0 ]] && below "$d" 0.05 && break
  done
  keys Escape
  sleep 3
  take "$ULMARA_E2E_RECORD/flight-menu.png" $flight_menu
  echo "recorded flight-menu.png"
else
  until=$((SECONDS + 240))
  while :; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended in the flight"
    keys Escape
    sleep 1
    if take "$scratch/flight-menu.png" $flight_menu; then
      below "$(difference "$scratch/flight-menu.png" "$references/flight-menu.png")" 0.03 && break
    fi
    ((SECONDS < until)) || fail "the in-flight menu never came"
    # Closed again if it was up but not yet as stored.
    sleep 2
  done
fi
keys Tab Tab
# The focus differs from the rest by a thin frame: only a close match counts.
await_screen end-flight.png flight-menu-end.png "End Flight chosen" 20 $end_flight 0.01
keys Return
await_screen flynow-after.png flynow.png "Fly Now after the flight" 120
# The shell came back anew: the mission flown is still the one chosen. The
# first mission's page differs by ~0.006: only a close match counts.
click $tab_x "${tab_y[1]}"
await_screen mission-after.png flynow-mission.png "the mission flown, still chosen" 20 "" 0.002

# Graphics: another resolution, applied.
click $graphics_x $settings_y
await_screen graphics.png graphics.png "the Graphics screen"
click $resolution_open_x $resolution_open_y
await_screen resolutions.png graphics-resolutions.png "the resolutions"
click $resolution_800_x $resolution_800_y
await_screen graphics-800.png graphics-800.png "800 x 600 chosen"
click $save_x $save_y
await_screen flynow-applied.png flynow.png "Fly Now after Apply"

# Controls, paged through, once its first page is up (a click before the
# screen has come would land on the Fly Now screen).
click $controls_x $settings_y
await_screen controls-first.png controls-0.png "the Controls screen"
for page in 0 1 2 3 4; do
  click "${controls_tab_x[page]}" $controls_tab_y
  await_screen "controls-$page.png" "controls-$page.png" "controls page $page"
done
click $save_x $save_y
await_screen flynow-controls.png flynow.png "Fly Now after Controls"

click $main_menu_x $main_menu_y
quit_from_menu
finish_program
[[ $code -eq 0 ]] || fail "the program ended with $code"

# What was saved on the way.
prefs=$scratch/game/data/multi/mpprefs.dat
[[ -f "$prefs" ]] || fail "no preferences file"
preference() { od -An -tu4 -j $(($1 * 4)) -N4 "$prefs" | tr -d ' '; }
[[ "$(preference 53) x $(preference 54)" == "800 x 600" ]] ||
  fail "the applied resolution is $(preference 53) x $(preference 54)"
[[ "$(preference 55)" == 0 ]] || fail "simulation display mode $(preference 55)"
grep -q "Falco" "$scratch/game/Players/Falco.pyr" || fail "the call sign is not in the player file"
[[ ! -e "$scratch/game/assert.log" && ! -e "$scratch/started-here/assert.log" ]] || fail "assert.log written"
if grep -q "RMShell" "$scratch/stderr.txt"; then fail "the shell room reported a problem"; fi
echo "PASS: main road"
