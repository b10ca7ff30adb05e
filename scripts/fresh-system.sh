#!/usr/bin/env bash
# Tries the project as a new user meets it: a minimal Debian 12 made with
# debootstrap in a folder, with only git and sudo added, a user who may use
# sudo, the project's main branch cloned as that user, then `./test.sh` and
# `./play.sh` run there as that user (play.sh under an Xvfb of the folder,
# left through the main menu's Quit). Run as root; prints how long each step
# took and keeps the logs and the picture of the game's main menu.
#   scripts/fresh-system.sh FOLDER [BRANCH]      (default branch main)
# FOLDER is made anew and removed at the end unless FRESH_KEEP=1 is set.
# The system's packages come from the mirror of apt's configured sources.
# CMAKE_BUILD_PARALLEL_LEVEL (default: the machine's cores) bounds the
# builds and CTest inside; FRESH_NICE (default 0) is the run's niceness (a user
# who is not root cannot bring a thread back from a raised one to normal).
# The folder shares the machine's loopback: the tests there must pick free
# ports and displays as they do beside other runs on the machine.
set -euo pipefail
root=$(realpath -m "${1:?usage: fresh-system.sh FOLDER [BRANCH]}")
branch=${2:-main}
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
niceness=${FRESH_NICE:-0}
user=player
logs=$root.logs

[[ $(id -u) -eq 0 ]] || { echo "fresh-system: run as root (debootstrap, chroot and mounts)" >&2; exit 1; }
[[ ! -e "$root" ]] || { echo "fresh-system: $root exists already" >&2; exit 1; }
command -v debootstrap >/dev/null || "$repo/scripts/deps.sh"

# The mirror of apt's sources for Debian 12, else Debian's own.
mirror=$(sed -n 's/^URIs: *\(\S*\/debian\)\/\?$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p "$logs"
report=$logs/summary.txt
: > "$report"
step_started=0
begin() { step_started=$SECONDS; echo "== $1" | tee -a "$report"; }
end() { echo "   $(( (SECONDS - step_started) / 60 )) min $(( (SECONDS - step_started) % 60 )) s" | tee -a "$report"; }

# Everything mounted inside the folder, deepest first; processes still
# running with the folder as their root are ended first.
cleanup() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [[ "$(readlink "/proc/$pid/root" 2>/dev/null)" == "$root" ]] && kill -9 "$pid" 2>/dev/null
  done
  sleep 1
  findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r | while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  if findmnt -rn -o TARGET | grep -qE "^$root(/|$)"; then
    echo "fresh-system: still mounted under $root; left in place" >&2
    return
  fi
  [[ "${FRESH_KEEP:-}" == 1 ]] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() { in_root /usr/sbin/runuser -l "$user" -c "$1"; }

begin "debootstrap --variant=minbase bookworm from $mirror"
nice -n "$niceness" debootstrap --variant=minbase bookworm "$root" "$mirror" > "$logs/debootstrap.txt" 2>&1
end

# The system's own sources: the same mirror and its security updates.
security=$(sed -n 's/^URIs: *\(\S*\/debian-security\)\/\?$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  echo "deb ${security:-http://deb.debian.org/debian-security} bookworm-security main"
} > "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# debootstrap writes no hosts file; an installed system has localhost and
# its own name there (the folder shares the machine's name).
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
  "$(hostname)" > "$root/etc/hosts"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
# A /tmp of its own, empty, on the folder's disk.
rm -rf "$root/tmp"
mkdir -m 1777 "$root/tmp"

begin "apt-get install git sudo"
in_root apt-get update > "$logs/apt.txt" 2>&1
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends git sudo \
  >> "$logs/apt.txt" 2>&1
end

in_root useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"

# The project as the user clones it, from a copy of the branch.
begin "git clone ($branch of $repo)"
git clone --quiet --bare --single-branch --branch "$branch" "$repo" "$root/srv/ulmara.git"
in_root chown -R "$user:$user" /srv/ulmara.git
as_user "git clone --quiet --branch $branch /srv/ulmara.git ulmara && git -C ulmara log --oneline -1" \
  | tee -a "$report"
end

run_env="CMAKE_BUILD_PARALLEL_LEVEL=$jobs"
begin "./test.sh (first package download included; $jobs jobs, nice $niceness)"
status=0
nice -n "$niceness" chroot "$root" /usr/sbin/runuser -l "$user" -c "cd ulmara && $run_env ./test.sh" \
  > "$logs/test.txt" 2>&1 || status=$?
end
grep -E "tests passed|tests failed|^Total Test time" "$logs/test.txt" | tail -n 3 | tee -a "$report" || true
if [[ $status -ne 0 ]]; then
  echo "FAIL: ./test.sh ended with $status (log $logs/test.txt)" | tee -a "$report"
  tail -n 60 "$logs/test.txt"
  exit 1
fi

# play.sh builds and starts the game: under an X server of the folder it
# shows the main menu, whose Quit ends it.
begin "./play.sh"
cat > "$root/home/$user/play-once.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
out=$HOME/play
mkdir -p "$out"
Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5> "$out/display" 2> "$out/xvfb.txt" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [[ -s "$out/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$out/display")"
./ulmara/play.sh > "$out/play.txt" 2>&1 &
game=$!
for _ in $(seq 1 3000); do
  window=$(xdotool search --name '^Kelvaro$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 $game 2>/dev/null || { echo "play.sh ended before its window came"; tail "$out/play.txt"; exit 1; }
  sleep 0.2
done
[[ -n "$window" ]] || { echo "no window came"; exit 1; }
sleep 15
import -window root "$out/main-menu.png"
xdotool mousemove 400 510 click 1
for _ in $(seq 1 600); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then echo "the game did not end after Quit"; kill -9 $game; exit 1; fi
wait $game
echo "play.sh: the game showed its window and ended with $?"
EOF
chmod 755 "$root/home/$user/play-once.sh"
status=0
nice -n "$niceness" chroot "$root" /usr/sbin/runuser -l "$user" -c "$run_env ./play-once.sh" \
  > "$logs/play.txt" 2>&1 || status=$?
end
cp "$root/home/$user/play/"* "$logs/" 2>/dev/null || true
tail -n 1 "$logs/play.txt" | tee -a "$report"
[[ $status -eq 0 ]] || { echo "FAIL: ./play.sh (log $logs/play.txt)" | tee -a "$report"; exit 1; }
echo "PASS: test.sh and play.sh on a fresh Debian 12 as a user with sudo" | tee -a "$report"
