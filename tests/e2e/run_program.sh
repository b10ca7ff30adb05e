#!/usr/bin/env bash
# Runs the program from a copy of the game folder, started from
# another folder, with its lock and configuration folders in the scratch
# folder, and checks how it ends.
#   run_program.sh GAME_DIR full-run|second-start|opengl-switch|glide-switch REFERENCE_DIR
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
set -euo pipefail
game=$1
case=$2
references=${3:-}
scratch=$(mktemp -d)
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run" "$scratch/home" "$scratch/started-here"
mkdir -p "$scratch/game"
cp -a "$game/." "$scratch/game/"
rm -f "$scratch/game/data/multi/mpprefs.dat" "$scratch/game/assert.log"
export XDG_RUNTIME_DIR=$scratch/run HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config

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
  *) fail "unknown case $case" ;;
esac
echo "PASS: $case"
