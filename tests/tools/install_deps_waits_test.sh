#!/usr/bin/env bash
# tools/install-deps waits while another apt-get holds the package lists'
# lock, as an apt-get update running at the same moment does, and installs
# once it is free. Its apt-get update is the real one, on package lists of
# the test's own with no sources (so nothing is fetched and the machine's
# lists stay as they are), whose lock a second process holds for a few
# seconds as apt does (an fcntl lock); dpkg-query and apt-get install are
# stand-ins, so that every package looks missing and nothing is installed.
#   install_deps_waits_test.sh REPOSITORY
set -euo pipefail
repository=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-install-deps.XXXXXX")
holder=
leave() {
  [[ -z $holder ]] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap leave EXIT
fail() {
  echo "install-deps test: $*" >&2
  exit 1
}

mkdir -p "$work/bin" "$work/lists/partial" "$work/cache/archives/partial" "$work/parts"
events=$work/events
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
printf not-installed
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
for argument; do
  case \$argument in
    update) exec /usr/bin/apt-get -o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache \\
              -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$work/parts \\
              -o APT::Sandbox::User=$(id -un) "\$@" ;;
    install) echo installed >>$events; exit 0 ;;
  esac
done
exit 2
EOF
# When the test does not run as root, install-deps asks sudo: as itself.
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# Holds the lists' lock for three seconds, noting when it has it and when
# it lets go.
perl -MFile::FcntlLock -e '
  my ($lock_file, $events) = @ARGV;
  open(my $lock, ">>", $lock_file) or die "$lock_file: $!";
  File::FcntlLock->new(l_type => F_WRLCK)->lock($lock, F_SETLK) or die "cannot lock $lock_file: $!";
  system("echo held >>$events");
  sleep 3;
  system("echo released >>$events");
' "$work/lists/lock" "$events" &
holder=$!
for _ in $(seq 100); do
  [[ ! -s $events ]] || break
  sleep 0.05
done
[[ $(cat "$events" 2>/dev/null) == held ]] || fail "the lock holder did not take the lock"

# With the lock held, apt-get update told not to wait gives up at once.
if "$work/bin/apt-get" -o DPkg::Lock::Timeout=0 update -qq >"$work/alone" 2>&1; then
  fail "apt-get update ran while the lists' lock was held: the test holds no lock apt sees"
fi
grep -q "lists/lock" "$work/alone" || fail "apt-get update failed for another reason: $(cat "$work/alone")"

status=0
PATH="$work/bin:$PATH" "$repository/tools/install-deps" play >"$work/output" 2>&1 || status=$?
wait "$holder" || fail "the lock holder failed"
holder=
[[ $status -eq 0 ]] || fail "install-deps failed (status $status): $(cat "$work/output")"
order=$(paste -sd ' ' "$events")
[[ $order == "held released installed" ]] ||
  fail "install-deps did not wait for the lock before it installed: events $order"
echo "install-deps waited for the package lists' lock, then installed"
