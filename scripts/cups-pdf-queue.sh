#!/usr/bin/env bash
# Starts the CUPS scheduler and its "PDF" queue (cups-pdf writes each job as a PDF file under
# /var/spool/cups-pdf/$USER), for the tests that print for real. Needs root.
#
# Safe to run from several processes at once, as ctest starts the printing tests side by side:
# one set-up runs at a time under a lock, a second scheduler is never started beside a first
# that is still coming up, and the script ends only when the queue accepts jobs (or says why
# not). Exit status 2: CUPS or cups-pdf is not installed.
set -euo pipefail

if [ ! -x /usr/sbin/cupsd ] || [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
  echo "cupsd or the cups-pdf backend is not installed" >&2
  exit 2
fi

running() { lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }
ready() {
  lpstat -a PDF 2>/dev/null | grep -q '^PDF accepting requests' &&
    lpstat -p PDF 2>/dev/null | grep -q 'enabled'
}
# Waits up to $1 tenths of a second for the test named by the rest.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  "$@"
}

mkdir -p /run/cups /run/lock
exec 9>/run/lock/velno-cups-pdf-queue.lock
if ! flock -w 180 9; then
  echo "another set-up of the PDF queue did not end within 3 minutes" >&2
  exit 1
fi

if running && ready; then
  exit 0
fi
if ! running; then
  # A scheduler started moments ago (by hand or by an older set-up) may not answer yet: a
  # second one beside it would fail on the busy socket.
  pgrep -x cupsd >/dev/null || cupsd
  if ! wait_for 300 running; then
    echo "the CUPS scheduler did not answer within 30 s" >&2
    exit 1
  fi
fi
sed -i 's|^Out .*|Out /var/spool/cups-pdf/${USER}|' /etc/cups/cups-pdf.conf
if ! lpstat -p PDF >/dev/null 2>&1; then
  lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
cupsenable PDF
cupsaccept PDF
if ! wait_for 300 ready; then
  echo "the PDF queue does not accept jobs" >&2
  exit 1
fi
