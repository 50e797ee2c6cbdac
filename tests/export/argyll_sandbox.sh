#!/bin/sh
# Runs one Argyll tool in a private mount namespace whose /dev holds only
# null, zero, random, urandom, tty and empty bus/usb, pts and shm folders:
# on these machines the tools otherwise hang while they scan /dev for
# measuring instruments. Needs root (unshare -m).
#   argyll_sandbox.sh TOOL ARGS...
# Exit 77 when the tool is missing or no namespace can be made, so that the
# caller can tell "not here" from a failure of the tool.
command -v "$1" >/dev/null 2>&1 || { echo "argyll_sandbox: $1 is not installed" >&2; exit 77; }
unshare -m true 2>/dev/null || { echo "argyll_sandbox: cannot make a mount namespace" >&2; exit 77; }
exec unshare -m sh -c '
  mount -t tmpfs -o mode=755 tmpfs /dev || exit 77
  for node in null:1:3 zero:1:5 random:1:8 urandom:1:9 tty:5:0; do
    name=${node%%:*}; numbers=${node#*:}
    mknod -m 666 "/dev/$name" c "${numbers%%:*}" "${numbers#*:}" || exit 77
  done
  mkdir -p /dev/bus/usb /dev/pts /dev/shm
  exec "$@"' argyll_sandbox "$@"
