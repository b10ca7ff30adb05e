#!/usr/bin/env bash
# Two players meet in a network game, as users would: two program
# instances, each from its own copy of the game folder with its own runtime
# folder (where the single-instance lock lives) and its own Xvfb display,
# each started with a lobby launch file naming the test game server on
# 127.0.0.1 (direct mode, no broadcast). Each goes Multiplayer, Join, gives
# the game's password and reaches the Ready Room; one's chat line shows in
# the other's chat; each chooses an aircraft of the two the server offers;
# both join, the server accepts both, both flights pass the pre-flight
# handshake and fly, each sent the other's states. Each ends its flight from
# the flight's menu, comes back to the Game Finder and joins the game's
# Ready Room again; from there both fly together a second time under new
# ids, one becomes an observer, which the other's console tells, both end
# that flight and come back again, then leave the room and quit. A third run, without a launch
# file, finds the same game through the test directory server. The Game
# Finder, the password dialog, the Ready Room's team, chat and aircraft
# pages and the flight's menu are compared with stored pictures (with
# ULMARA_E2E_NEW_REFERENCES set, a missing one is taken from the run).
#   run_network.sh GAME_DIR GAMESERVER METASERVER LOBBYFILE REFERENCE_DIR
set -euo pipefail
game=$1
gameserver=$2
metaserver=$3
lobbyfile=$4
references=$5
scratch=$(mktemp -d)
password=secret

pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # What a stop does not end (the program ends on it as on its Quit, unless it hangs)
  # is killed after two seconds.
  for _ in $(seq 1 20); do
    local alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || return 0
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  return 0
}
trap 'stop_all; rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  local log
  for log in "$scratch"/*/stderr.txt "$scratch"/server.txt "$scratch"/record.txt; do
    [[ -s "$log" ]] && { echo "--- $log"; tail -n 30 "$log"; }
  done
  if [[ -n "${ULMARA_E2E_PICTURES:-}" ]]; then
    mkdir -p "$ULMARA_E2E_PICTURES"
    cp "$scratch"/*/*.png "$ULMARA_E2E_PICTURES"/ 2>/dev/null || true
  fi
  exit 1
}

# A player: a folder with the game's copy, its runtime and home folders and
# a display of its own.
new_player() {
  local name=$1 folder=$scratch/$1
  mkdir -p "$folder/run" "$folder/home" "$folder/game"
  cp -a "$game/." "$folder/game/"
  rm -f "$folder/game/data/multi/mpprefs.dat" "$folder/game/assert.log"
  Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5> "$folder/display" 2> "$folder/xvfb.txt" &
  pids+=("$!")
  for _ in $(seq 1 100); do
    [[ -s "$folder/display" ]] && return
    sleep 0.1
  done
  fail "no display for $name"
}

display_of() { echo ":$(head -n 1 "$scratch/$1/display")"; }

start_player() {
  local name=$1 folder=$scratch/$1
  (
    cd "$folder/home"
    export DISPLAY XDG_RUNTIME_DIR=$folder/run HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config
    DISPLAY=$(display_of "$name")
    unset SDL_VIDEODRIVER
    exec "$folder/game/ulmara" "${@:2}"
  ) > "$folder/stdout.txt" 2> "$folder/stderr.txt" &
  pids+=("$!")
  eval "program_$name=$!"
}

program_pid() { eval "echo \$program_$1"; }

on() {  # runs an X client on a player's display
  local name=$1
  DISPLAY=$(display_of "$name") "${@:2}"
}

click() { on "$1" xdotool mousemove "$2" "$3" click 1; }

# Keys as a user types them, one at a time: the shell takes one key a frame,
# and the sanitizer build under load draws only a few frames a second.
type_text() { on "$1" xdotool type --delay 300 "$2"; }

# Polls until the player's window is close to a stored picture: the file
# name of the shot, the reference, what is awaited, and optionally a region
# (WxH+X+Y) that must match closely too; a limit of the whole picture's
# difference (1 leaves only the region to match) and of the region's.
await_picture() {
  local name=$1 shot=$scratch/$1/$2 reference=$references/$3 what="$1: $4" region=${5:-}
  local limit=${6:-0.02} region_limit=${7:-0.03}
  local tries=0 difference='' part=
  # A new reference is taken from the screen once it has settled.
  if [[ ! -f "$reference" && -n "${ULMARA_E2E_NEW_REFERENCES:-}" ]]; then
    sleep 4
    on "$name" import -window "$(on "$name" xdotool search --name '^Kelvaro$' | head -n 1)" "$reference"
    echo "new reference $reference"
  fi
  while :; do
    kill -0 "$(program_pid "$name")" 2>/dev/null || fail "the program ended while awaiting $what"
    local window
    window=$(on "$name" xdotool search --name '^Kelvaro$' 2>/dev/null | head -n 1 || true)
    if [[ -n "$window" ]] && on "$name" import -window "$window" "$shot" 2>/dev/null; then
      difference=$(mean_difference "$shot" "$reference")
      part=0
      [[ -n "$region" ]] && part=$(mean_difference "${shot}[$region]" "${reference}[$region]")
      if [[ -n "$difference" && -n "$part" ]] &&
        awk -v d="$difference" -v p="$part" -v l="$limit" -v r="$region_limit" \
          'BEGIN { exit !(d < l && p < r) }'; then
        echo "$what: difference $difference, region $part"
        return
      fi
    fi
    ((tries++ < 300)) || fail "$what never came (difference ${difference:-?}, region ${part:-?} from $3)"
    sleep 0.2
  done
}

# Polls until a region's text, its bright red pixels, is the stored
# picture's: the cockpit behind it shades with the attitude.
await_text() {
  local name=$1 shot=$scratch/$1/$2 reference=$references/$3 what="$1: $4" region=$5
  local tries=0 difference=''
  if [[ ! -f "$reference" && -n "${ULMARA_E2E_NEW_REFERENCES:-}" ]]; then
    sleep 4
    on "$name" import -window "$(on "$name" xdotool search --name '^Kelvaro$' | head -n 1)" "$reference"
    echo "new reference $reference"
  fi
  convert "$reference" -crop "$region" +repage -channel R -separate -threshold 45% "$shot.want.png"
  while :; do
    kill -0 "$(program_pid "$name")" 2>/dev/null || fail "the program ended while awaiting $what"
    local window
    window=$(on "$name" xdotool search --name '^Kelvaro$' 2>/dev/null | head -n 1 || true)
    if [[ -n "$window" ]] && on "$name" import -window "$window" "$shot" 2>/dev/null &&
      convert "$shot" -crop "$region" +repage -channel R -separate -threshold 45% "$shot.text.png"; then
      difference=$(mean_difference "$shot.text.png" "$shot.want.png")
      if [[ -n "$difference" ]] && awk -v d="$difference" 'BEGIN { exit !(d < 0.06) }'; then
        echo "$what: text difference $difference"
        return
      fi
    fi
    ((tries++ < 300)) || fail "$what never came (text difference ${difference:-?} from $3)"
    sleep 0.2
  done
}

# The mean difference of the channels, from 0 (the same) to 1.
mean_difference() {
  compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true
}

await_end() {
  local name=$1 pid waited=0
  pid=$(program_pid "$name")
  while kill -0 "$pid" 2>/dev/null; do
    ((waited++ < 600)) || fail "$name's program did not end"
    sleep 0.1
  done
  set +e
  wait "$pid"
  code=$?
  set -e
  [[ $code -eq 0 ]] || fail "$name's program ended with $code"
  [[ ! -e "$scratch/$name/game/assert.log" ]] || fail "$name wrote assert.log"
}

# Waits for a line of the server's record.
await_record() {
  local pattern=$1 what=$2
  for _ in $(seq 1 600); do
    grep -q -- "$pattern" "$scratch/record.txt" 2>/dev/null && return
    sleep 0.1
  done
  fail "the server never saw $what"
}

# The game server's address is the machine's; the players reach it on 127.0.0.1.
loopback() { echo "UDP:127.0.0.1:${1##*:}"; }

# Where the buttons are: the main menu's Multiplayer and Quit; Join and Main
# Menu (Leave in the Ready Room) at the foot of the screens; the password
# field; the Ready Room's chat tab and entry line. Regions compared closely:
# the chat's first line, the password dialog, the team rows, the first game
# of the list and the screen's title.
menu_x=400 multiplayer_y=234 quit_y=510
join_x=700 foot_y=560 main_menu_x=100
password_x=400 password_y=297
chat_tab_x=285 chat_tab_y=75 chat_entry_x=160 chat_entry_y=475
chat_line=320x20+40+116 dialog=360x150+220+225 team_rows=340x70+40+112
game_list=220x24+30+120 title=800x55+0+0
# The aircraft page: its tab, the drop-down's button and rows (the Bf 109 E,
# the Hurricane), the page's aircraft part and the team tally's first row. The
# flight's menu and its End Flight button, in the flight's 640 x 480
# picture shown full screen at 800 x 600.
aircraft_tab_x=133 aircraft_tab_y=75 choose_x=330 choose_y=129 aircraft_row_x=150
aircraft_row_y=(159 181) aircraft_page=340x150+40+110 tally_row=320x24+40+324
flight_menu=362x270+218+165 end_flight=170x45+398+307
# The observer question and menu, and the console line that tells of him.
observer_question=375x137+212+225 observer_menu=375x187+212+200 console_line=225x15+0+88

# --- The servers: the game lasts until both players have left it. It offers
# the Bf 109 E and the Hurricane Mk I.
"$gameserver" --seconds 250 --password "$password" --aircraft 17,27 \
  --record "$scratch/record.txt" > "$scratch/server.out" 2> "$scratch/server.txt" &
server_pid=$!
pids+=("$server_pid")
for _ in $(seq 1 50); do [[ -s "$scratch/server.out" ]] && break; sleep 0.1; done
address=$(loopback "$(head -n 1 "$scratch/server.out")")
[[ "$address" != "UDP:127.0.0.1:" ]] || fail "the game server did not start"
"$metaserver" --seconds 250 "$address" > "$scratch/meta.out" 2> "$scratch/meta.txt" &
pids+=("$!")
for _ in $(seq 1 50); do [[ -s "$scratch/meta.out" ]] && break; sleep 0.1; done
directory=$(head -n 1 "$scratch/meta.out")
[[ "$directory" == TCP:127.0.0.1:* ]] || fail "the directory server did not start"

# --- The third player finds the game through the directory server.
new_player finder
printf '[Winsock]\nBroadcast=0\n[MetaServers]\nServer=%s\n' "$directory" > "$scratch/finder/game/mplayer.ini"
start_player finder
await_picture finder menu.png main-menu.png "the main menu"
click finder $menu_x $multiplayer_y
await_picture finder finder.png game-finder-listed.png "the game listed by the directory" $game_list
click finder $main_menu_x $foot_y
await_picture finder menu-again.png main-menu.png "the main menu again"
click finder $menu_x $quit_y
await_end finder

# --- Two players join the game directly.
for name in ann bob; do
  new_player $name
  # The start reads its command line in capitals: the file's name is in capitals.
  "$lobbyfile" "$scratch/$name/game/NETSTART.LOB" "$address" lobby "$name" > /dev/null
  printf '[Winsock]\nBroadcast=0\n' > "$scratch/$name/game/mplayer.ini"
  start_player $name netstart.lob
done
for name in ann bob; do
  await_picture $name menu.png main-menu.png "the main menu"
  click $name $menu_x $multiplayer_y
done
for name in ann bob; do
  await_picture $name finder.png game-finder.png "the Game Finder with the game" $game_list
  click $name $join_x $foot_y
done
for name in ann bob; do
  await_picture $name password.png game-password.png "the password dialog" $dialog
  click $name $password_x $password_y
  type_text $name "$password"
  on $name xdotool key Return
done
for name in ann bob; do
  await_picture $name teams.png ready-room-teams.png "the Ready Room's teams" $team_rows
  click $name $chat_tab_x $chat_tab_y
done
await_picture ann chat.png ready-room-chat-empty.png "Ann's chat page" $chat_line
click ann $chat_entry_x $chat_entry_y
type_text ann "Good hunting"
on ann xdotool key Return
await_picture bob chat.png ready-room-chat.png "Ann's line in Bob's chat" $chat_line

# --- Each chooses an aircraft: Ann the first offered, Bob the second.
for name in ann bob; do
  click $name $aircraft_tab_x $aircraft_tab_y
  await_picture $name aircraft.png ready-room-aircraft.png "the Ready Room's aircraft page" $aircraft_page
  click $name $choose_x $choose_y
  await_picture $name offered.png ready-room-offered.png "the aircraft offered" $aircraft_page
done
click ann $aircraft_row_x "${aircraft_row_y[0]}"
click bob $aircraft_row_x "${aircraft_row_y[1]}"
await_picture ann chosen.png ready-room-aircraft.png "the Bf 109 E chosen" $tally_row
await_picture bob chosen.png ready-room-hurricane.png "the Hurricane chosen" $tally_row

# --- Both join; the server accepts both and both flights shake hands.
for name in ann bob; do click $name $join_x $foot_y; done
await_record "^1 MSG_ACTIVATE_PLAYER" "the first player's flight activated"
await_record "^2 MSG_ACTIVATE_PLAYER" "the second player's flight activated"
# Each sent its join with the password and its aircraft (the type at byte
# 47), then its aircraft's place once it had an id.
joins=$(grep " MSG_JOIN_GAME .*$(printf %s "$password" | od -An -tx1 | tr -d ' \n')" "$scratch/record.txt")
[[ $(wc -l <<< "$joins") -eq 2 ]] || fail "not two joins with the password"
types=$(awk '{ print substr($4, 95, 8) }' <<< "$joins" | sort | tr '\n' ' ')
[[ "$types" == "11000000 1b000000 " ]] || fail "the joins carry the aircraft $types, not a Bf 109 E and a Hurricane"
for id in 1 2; do
  grep -q "^$id MSG_CREATE_PLAYER_PLANE" "$scratch/record.txt" || fail "player $id sent no aircraft"
done
# Both fly: each sends its states, and is sent the other's.
await_record "^1 states of 2" "the first player sent the second's states"
await_record "^2 states of 1" "the second player sent the first's states"

# Ends a player's flight from the flight's menu, back in the Game Finder.
end_flight() {
  local name=$1
  on $name xdotool key Escape
  await_picture $name flight-menu.png network-flight-menu.png "the flight's menu" $flight_menu 1
  on $name xdotool key Tab
  on $name xdotool key Tab
  # The focus differs from the rest by a thin frame: only a close match counts.
  await_picture $name end-flight.png network-flight-menu-end.png "End Flight chosen" $end_flight 1 0.01
  on $name xdotool key Return
  await_picture $name finder-after.png game-finder.png "the Game Finder after the flight" $title 1
}

# From the Game Finder into the game's Ready Room again.
rejoin_room() {
  local name=$1
  click $name $join_x $foot_y
  await_picture $name password-again.png game-password.png "the password dialog again" $dialog
  click $name $password_x $password_y
  type_text $name "$password"
  on $name xdotool key Return
  await_picture $name room-again.png ready-room-teams.png "the Ready Room again" $title 1
}

# --- Each in turn ends its flight from the flight's menu, finds the game
# again in the Game Finder and goes back into its Ready Room.
for name in ann bob; do
  sleep 5
  end_flight $name
  rejoin_room $name
done
# Each flight told the server it left.
await_record "^1 MSG_PLAYER_LEAVING" "the first player leave"
await_record "^2 MSG_PLAYER_LEAVING" "the second player leave"

# --- Both join again with the aircraft they chose: the server gives them
# new ids, and they fly together a second time, each sent the other's
# states. Bob becomes an observer, which Ann is told; both end these flights
# and go back into the Ready Room.
# Ann first, so that Bob joins her in the air.
click ann $join_x $foot_y
await_record "^3 MSG_ACTIVATE_PLAYER" "Ann's second flight activated"
click bob $join_x $foot_y
await_record "^4 MSG_ACTIVATE_PLAYER" "Bob's second flight activated"
await_record "^3 states of 4" "the states of the second flights"
await_record "^4 states of 3" "the states of the other second flight"
# Bob becomes an observer from the flight's menu: his second choice, then
# Yes. Ann's console tells her; his menu is then the observer's, whose End
# Flight he reaches with Tab.
on bob xdotool key Escape
await_picture bob flight-menu.png network-flight-menu.png "the flight's menu" $flight_menu 1
on bob xdotool key Tab
on bob xdotool key Return
await_picture bob observe.png network-become-observer.png "the observer question" $observer_question 1
on bob xdotool key Return
await_record "^4 MSG_BECOME_OBSERVER" "the observer's message"
await_text ann observed.png network-observer-told.png "the observer told" $console_line
end_flight ann
rejoin_room ann
on bob xdotool key Escape
await_picture bob observer-menu.png network-observer-menu.png "the observer's menu" $observer_menu 1
on bob xdotool key Tab
on bob xdotool key Return
await_picture bob finder-after.png game-finder.png "the Game Finder after observing" $title 1
rejoin_room bob
await_record "^3 MSG_PLAYER_LEAVING" "a second flight's leave"
await_record "^4 MSG_PLAYER_LEAVING" "the other second flight's leave"

# --- Both leave the game and quit; the server ends after its last player.
for name in ann bob; do
  click $name $main_menu_x $foot_y
  await_picture $name finder-last.png game-finder.png "the Game Finder after the Ready Room" $title 1
  click $name $main_menu_x $foot_y
  await_picture $name menu-after.png main-menu.png "the main menu after the flight"
  click $name $menu_x $quit_y
done
for name in ann bob; do await_end $name; done
for _ in $(seq 1 100); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$server_pid"
code=$?
set -e
[[ $code -eq 0 ]] || fail "the game server ended with $code, not after its last player left"
echo "PASS: network game"
