#!/usr/bin/env bash
# A test program on a display of its own with a window manager, as a user's
# desktop has: Xvfb of the size given, openbox on it, and the program on
# SDL's X11 driver, run from a scratch folder.
#   run_under_x.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
set -euo pipefail
size=$1
program=$2
shift 2
scratch=$(mktemp -d)
source "$(dirname "$0")/../e2e/xsession.sh"
trap 'stop_session; rm -rf "$scratch"' EXIT
start_display "$size"
start_window_manager
export SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR=$scratch
cd "$scratch"
"$program" "$@"
