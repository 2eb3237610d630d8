# shellcheck shell=bash disable=SC2016
# (SC2016: the scripts in single quotes are run by another shell.)
# Minimal Debian roots made once with debootstrap and reused, for the scripts
# that build or test inside another release or with another architecture's
# packages (tools/check-on, tools/check-arch). Sourced; the caller sets
#   root_name   what failures are prefixed with (e.g. "check-on trixie")
# and then calls, as root:
#   root_make SUITE ROOT LOG      makes ROOT unless it is whole already
#   root_checkout ROOT REPO       a clean clone of REPO's HEAD in ROOT/root/skimwing
#   root_run STAGE ROOT LOG COMMAND   COMMAND (a bash script) in ROOT, as root,
#                                 its output in LOG, shown as the stage STAGE
#                                 (tools/progress.sh), or not at all when
#                                 STAGE is empty
#   root_failed WHAT STATUS LOG   shows LOG and fails, saying why WHAT failed
# Everything run there runs in a mount and PID namespace of its own, so what
# it mounts goes with it and what it starts ends with it; a signal to the
# caller stops it (root_stop, trapped here).
# shellcheck source=tools/progress.sh
source "$(dirname "${BASH_SOURCE[0]}")/progress.sh"
progress_name=${root_name:?}

root_fail() {
  progress_end 1
  echo "${root_name:?}: FAILED: $*" >&2
  exit 1
}

# Why a run in a root failed, as its LOG tells: the tests that failed
# (ctest's closing list), else apt's first error, else the compiler's;
# nothing when it tells none of them.
ROOTS_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_failure() {
  local log=$1 failed
  failed=$("$ROOTS_TOOLS/failed-tests" "$log")
  if [[ -n $failed ]]; then
    echo "tests failed: $failed"
  elif grep -q '^E: ' "$log"; then
    echo "apt: $(grep -m 1 '^E: ' "$log")"
  elif grep -q 'error:' "$log"; then
    echo "the build failed: $(grep -m 1 'error:' "$log")"
  fi
}

# Shows the whole of LOG, then fails with the reason WHAT failed.
root_failed() {
  local what=$1 status=$2 log=$3 reason
  cat "$log"
  reason=$(root_failure "$log")
  root_fail "$what: ${reason:-exited with status $status} (log: $log)"
}

# The archive this machine installs from, so the roots come from it too.
root_mirror() {
  local mirror=${SKIMWING_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    grep -v -- '-security' | head -n 1 || true)}
  echo "${mirror:-http://deb.debian.org/debian/}"
}

# The command's parent in the namespace is the namespace's first process,
# which gets only the signals it handles: it passes SIGTERM on.
ROOT_NAMESPACE_INIT='trap "kill -TERM \$job 2>/dev/null" TERM
"$@" &
job=$!
while :; do
  wait "$job"
  status=$?
  kill -0 "$job" 2>/dev/null || exit "$status"
done'
#   root_isolated STAGE LOG COMMAND...   its output into LOG, its progress
# shown as the stage STAGE unless that is empty; in the background, so that
# a signal to the caller is handled at once.
root_child=
root_isolated() {
  local stage=$1 output=$2
  shift 2
  : >"$output"
  [[ -z $stage ]] || progress_begin "$stage" "$output"
  unshare --mount --propagation private --pid --fork bash -c "$ROOT_NAMESPACE_INIT" init "$@" \
    >"$output" 2>&1 </dev/null &
  root_child=$!
  local status=0
  wait "$root_child" || status=$?
  root_child=
  progress_end "$status"
  return "$status"
}
# shellcheck disable=SC2317,SC2329  # run by the trap, which shellcheck misses in a script that calls exit
root_stop() {
  if [[ -n $root_child ]]; then
    local init deadline=$((SECONDS + 20))
    init=$(pgrep -P "$root_child" || true)
    [[ -z $init ]] || kill -TERM "$init" 2>/dev/null || true
    while kill -0 "$root_child" 2>/dev/null && ((SECONDS < deadline)); do
      sleep 0.2
    done
    [[ -z $init ]] || kill -KILL "$init" 2>/dev/null || true
    wait "$root_child" 2>/dev/null || true
  fi
  root_fail "stopped by a signal"
}
trap root_stop TERM INT HUP

# Unmounts whatever is mounted below a folder (deepest first), so that a
# root is never removed with something mounted in it.
root_unmount_below() {
  local mounts
  mounts=$(awk -v base="$1" '$2 == base || index($2, base "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
  [[ -z $mounts ]] || xargs -d '\n' -r umount --lazy <<<"$mounts"
}

# A root is whole once it carries this file, written last when it is made.
ROOT_MADE=/var/lib/skimwing-root-made
root_make() {
  local suite=$1 root=$2 log=$3 partial=$2.partial mirror folder
  [[ ! -f $root$ROOT_MADE ]] || return 0
  mirror=$(root_mirror)
  for folder in "$root" "$partial"; do
    if [[ -e $folder ]]; then
      root_unmount_below "$folder"
      rm -rf --one-file-system "$folder"
    fi
  done
  local status=0
  root_isolated "making a minimal $suite root from $mirror (debootstrap)" "$log" debootstrap \
    --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg "$suite" "$partial" \
    "$mirror" || status=$?
  [[ $status -eq 0 ]] || root_failed "debootstrap of $suite" "$status" "$log"
  # What the scripts install there, and nothing it merely recommends.
  cat >"$partial/etc/apt/apt.conf.d/90skimwing" <<'EOF'
APT::Install-Recommends "false";
APT::Install-Suggests "false";
// The archive's copy may lag the clock: testing's Release carries an expiry date.
Acquire::Check-Valid-Until "false";
EOF
  date -u +%FT%TZ >"$partial$ROOT_MADE"
  mv "$partial" "$root"
}

root_checkout() {
  local root=$1 repo=$2 commit checkout=$1/root/skimwing
  commit=$(git -C "$repo" rev-parse HEAD)
  rm -rf --one-file-system "$checkout"
  git init --quiet "$checkout"
  git -C "$checkout" fetch --quiet --depth 1 "$repo" "$commit" ||
    root_fail "cannot take commit $commit from $repo"
  git -C "$checkout" checkout --quiet --detach FETCH_HEAD
}

# What the tests need mounted (a /tmp and a /dev/shm of their own), then the
# command as root with no standard input, its package lists refreshed; the
# mounts go with the namespace, and are undone here as well.
ROOT_INSIDE='
set -u
root=$1
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "set -e
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    cd /root/skimwing 2>/dev/null || cd /root
    $2" </dev/null
status=$?
# What it left running (a watcher of a test that has not yet seen the test
# end) would hold the mounts: it ends now, as it would with the namespace.
kill -KILL -1 2>/dev/null
for folder in tmp dev/shm dev/pts dev proc; do umount --lazy "$root/$folder"; done
exit $status
'
root_run() {
  local stage=$1 root=$2 log=$3
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  root_isolated "$stage" "$log" bash -c "$ROOT_INSIDE" inside "$root" "$4"
}
