#!/usr/bin/env bash
# run_unprivileged.sh PROGRAM ARGS...: runs a test program as an unprivileged
# user, so that its permission cases mean something when the suite runs as
# root (as CI does): root is refused nothing. The user is LX_TEST_USER
# (scripts/test makes one), else nobody; a private home and temporary folder
# are made for it. Run by anyone else, the program simply runs.
# Exit 77 (a skip ctest shows) when the user cannot be arranged or when a case
# skipped anyway; otherwise the program's own status.
set -u
program=$1
shift

skip() {
  echo "SKIPPED: $*"
  exit 77
}

out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ "$(id -u)" = 0 ]; then
  user=${LX_TEST_USER:-nobody}
  uid=$(id -u "$user" 2>/dev/null) || skip "no user '$user' to run the permission cases as"
  gid=$(id -g "$user")
  command -v setpriv >/dev/null || skip "setpriv (util-linux) is missing"
  as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all)
  "${as_user[@]}" test -x "$program" || skip "user '$user' cannot run $program (a folder above it is closed to others)"
  home=$(mktemp -d /tmp/lx-unprivileged-XXXXXX)
  trap 'rm -f "$out"; rm -rf "$home"' EXIT
  chown "$uid:$gid" "$home"
  echo "as user $user ($uid:$gid), home $home"
  HOME=$home TMPDIR=$home "${as_user[@]}" "$program" "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
else
  "$program" "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
fi
[ "$status" = 0 ] || exit "$status"
grep -q '^\[==========\] [1-9][0-9]* tests\? from' "$out" || { echo "FAILED: no test case matched"; exit 1; }
if grep -q '^\[  SKIPPED \]' "$out"; then skip "a case skipped"; fi
exit 0
