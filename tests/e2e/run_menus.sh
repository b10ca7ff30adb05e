#!/usr/bin/env bash
# Runs the program as a user meets it, under Xvfb, from a copy of the game
# folder: the main menu comes up; closing the window as a window manager
# does asks the quit question; No keeps the menu, a second close answered
# Yes ends the program with 0; a second run ends through the menu's Quit.
# Each screen is awaited by polling the picture; the pictures of the menu
# and of the question are compared with the stored ones.
#   run_menus.sh GAME_DIR WMCLOSE REFERENCE_DIR
set -euo pipefail
game=$1
wmclose=$2
references=$3
scratch=$(mktemp -d)
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$scratch"' EXIT
fresh_game_copy
start_display

# Yes and No of the question.
yes_x=340 no_x=460 answer_y=352

start_program
await_window
await_picture menu.png main-menu.png "the main menu"
"$wmclose" "$(program_window)"
await_picture question.png quit-question.png "the quit question"
click $no_x $answer_y
await_picture menu-again.png main-menu.png "the main menu after No"
"$wmclose" "$(program_window)"
await_picture question-again.png quit-question.png "the quit question again"
click $yes_x $answer_y
finish_program
[[ $code -eq 0 ]] || fail "the run closed by the window ended with $code"
[[ -f "$scratch/game/data/multi/mpprefs.dat" ]] || fail "no preferences file"
[[ -f "$scratch/game/ShellLog.txt" && ! -s "$scratch/game/ShellLog.txt" ]] || fail "no empty ShellLog.txt"

# Quit on the menu ends the program without a question.
start_program
quit_from_menu
finish_program
[[ $code -eq 0 ]] || fail "the run ended by Quit ended with $code"
[[ ! -e "$scratch/game/assert.log" && ! -e "$scratch/started-here/assert.log" ]] || fail "assert.log written"
if grep -q "RMShell" "$scratch/stderr.txt"; then fail "the shell room reported a problem"; fi
echo "PASS: menus"
