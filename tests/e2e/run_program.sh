#!/usr/bin/env bash
# Runs the program from a copy of the game folder, started from
# another folder, with its lock and configuration folders in the scratch
# folder, and checks how it ends.
#   run_program.sh GAME_DIR full-run|second-start|opengl-switch|glide-switch REFERENCE_DIR
#   run_program.sh GAME_DIR intro-videos REFERENCE_DIR TINYAVI
# full-run: intro, start, shell and quit rooms, the shell left by its Quit
#   button under Xvfb; exit code 0, the 280-byte preferences file written,
#   no assertion log.
# second-start: while the lock of a first start is held, a second start
#   ends at once with 0 and touches nothing.
# opengl-switch: after a first run, "-OPENGL" chooses OpenGL for the
#   simulation display (preference 55 = 5), which stays chosen because the
#   OpenGL device exists.
# glide-switch: the same with "-GLIDE" (preference 55 = 4), the board's
#   library beside the program.
# intro-videos: with the two intro videos in the game folder (written by
#   TINYAVI), the first start plays the logo at its own size, which a key
#   that types nothing leaves playing and Escape ends; then the intro at
#   double size, which a click ends; then the main menu. The videos are
#   marked seen (preference 16 = 100).
set -euo pipefail
game=$1
case=$2
references=${3:-}
tinyavi=${4:-}
scratch=$(mktemp -d)
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$scratch"' EXIT
fresh_game_copy

run() {  # limit, then the command; leaves the exit code in $code
  set +e
  (cd "$scratch/started-here" && timeout "$1" "${@:2}") 2> "$scratch/stderr.txt"
  code=$?
  set -e
}

case $case in
  full-run)
    start_display
    start_program
    quit_from_menu
    finish_program
    [[ $code -eq 0 ]] || fail "exit code $code"
    prefs=$scratch/game/data/multi/mpprefs.dat
    [[ -f "$prefs" ]] || fail "no preferences file"
    size=$(stat -c %s "$prefs")
    [[ $size -eq 280 ]] || fail "preferences file of $size bytes"
    [[ ! -e "$scratch/game/assert.log" && ! -e "$scratch/started-here/assert.log" ]] || fail "assert.log written"
    if grep -q "RMShell" "$scratch/stderr.txt"; then fail "the shell room reported a problem"; fi
    ;;
  second-start)
    # The script holds the lock as a first start holds it.
    exec 9> "$XDG_RUNTIME_DIR/ulmara.lock"
    flock -n 9 || fail "the lock could not be taken"
    start=$(date +%s)
    run 30 "$scratch/game/ulmara"
    elapsed=$(( $(date +%s) - start ))
    exec 9>&-
    [[ $code -eq 0 ]] || fail "exit code $code"
    [[ $elapsed -lt 20 ]] || fail "the second start took $elapsed s"
    [[ ! -e "$scratch/game/data/multi/mpprefs.dat" ]] || fail "the second start saved preferences"
    [[ ! -e "$scratch/game/assert.log" ]] || fail "assert.log written"
    ;;
  opengl-switch | glide-switch)
    if [[ $case == opengl-switch ]]; then switch=-OPENGL want=5; else switch=-GLIDE want=4; fi
    start_display
    start_program
    quit_from_menu
    finish_program
    [[ $code -eq 0 ]] || fail "first run: exit code $code"
    start_program $switch
    quit_from_menu
    finish_program
    [[ $code -eq 0 ]] || fail "exit code $code"
    mode=$(od -An -tu4 -j $((55 * 4)) -N4 "$scratch/game/data/multi/mpprefs.dat" | tr -d ' ')
    [[ $mode -eq $want ]] || fail "simulation display mode $mode after $switch, not $want"
    [[ ! -e "$scratch/game/assert.log" ]] || fail "assert.log written"
    ;;
  intro-videos)
    mkdir -p "$scratch/game/data/video"
    "$tinyavi" "$scratch/game/data/video/qorvel.avi" 300 || fail "no logo video written"
    "$tinyavi" "$scratch/game/data/video/intro.avi" 300 || fail "no intro video written"
    start_display
    start_program
    # (The popup of the videos has no name to find it by.)
    # The logo: 160 x 120 in the middle of the window, black about it.
    await_video "the logo video" 330 250 300 230
    xdotool key Left
    sleep 1
    await_video "the logo video after an arrow key" 330 250 300 230
    xdotool key Escape
    # The intro at double size: 320 x 240 in the middle (each video plays
    # 30 s: the few seconds given here are the key's and the click's doing).
    await_video "the intro video" 250 190 230 170 25
    click 400 300
    await_not_black "the click on the intro video" 230 170
    quit_from_menu
    finish_program
    [[ $code -eq 0 ]] || fail "exit code $code"
    seen=$(od -An -tu4 -j $((16 * 4)) -N4 "$scratch/game/data/multi/mpprefs.dat" | tr -d ' ')
    [[ $seen -eq 100 ]] || fail "videos seen preference $seen, not 100"
    ;;
  *) fail "unknown case $case" ;;
esac
echo "PASS: $case"
