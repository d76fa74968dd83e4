#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (under Xvfb when there is no display).
#
# Unless the settings already name a service host of the user's own, our test service
# (tests/service/) is started beside the program on 127.0.0.1 and the settings point the program
# at it, so that the first download talks to a real server and the welcome page, help and manual
# show its pages (unless the settings name a web site of the user's own); the service stops when
# the program has ended, and keeps the accounts made on it for the next run. The program's exit
# code is this script's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
DZ_TARGET=dazorez bash scripts/build.sh
BUILD_DIR=${DZ_BUILD_DIR:-build}
PROGRAM="$BUILD_DIR/bin/dazorez"
SETTINGS="$BUILD_DIR/bin/data/settings.dat"
SERVICE_DIR="$BUILD_DIR/test-service"
# Holds the host this script wrote into the settings, so that a later run tells it from the user's.
MARK="$SERVICE_DIR/settings-written-by-run"
WEB_MARK="$SERVICE_DIR/web-host-written-by-run"

option() { sqlite3 "$SETTINGS" "SELECT value FROM options WHERE name = '$1';"; }

SERVICE_PID=""
cleanup() {
  if [ -n "$SERVICE_PID" ]; then
    kill "$SERVICE_PID" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$SERVICE_PID" 2>/dev/null || break; sleep 0.1; done
    sqlite3 "$SETTINGS" "DELETE FROM options WHERE name IN ('service_hosts', 'service_port', 'service_ca_file');" || true
    rm -f "$MARK"
    if [ -f "$WEB_MARK" ]; then
      sqlite3 "$SETTINGS" "DELETE FROM options WHERE name = 'web_host';" || true
      rm -f "$WEB_MARK"
    fi
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

HOSTS=$(option service_hosts)
if [ -z "$HOSTS" ] || { [ -f "$MARK" ] && [ "$HOSTS" = "$(cat "$MARK")" ]; }; then
  # Its current quotations move within a session, so that a waiting alert can be seen to fire.
  INFO=$(DZ_BUILD_DIR="$BUILD_DIR" bash scripts/start-test-service.sh --intraday-walk)
  SERVICE_PID=$(sed -n 's/^pid //p' <<<"$INFO")
  PORT=$(sed -n 's/^port //p' <<<"$INFO")
  CA=$(sed -n 's/^ca //p' <<<"$INFO")
  echo "Test service on 127.0.0.1:$PORT (stopped when the program ends)."
  mkdir -p "$SERVICE_DIR"
  echo "127.0.0.1" > "$MARK"
  CA=$(realpath "$CA")
  CA=${CA//\'/\'\'}  # a quote in the folder's path stays part of the text
  sqlite3 "$SETTINGS" "INSERT OR REPLACE INTO options(name, value) VALUES
    ('service_hosts', '127.0.0.1'), ('service_port', '${PORT//[^0-9]/}'), ('service_ca_file', '$CA');"
  # The web site too, unless the user named one; a value an ended run left behind is ours.
  WEB_HOST=$(option web_host)
  if [ -z "$WEB_HOST" ] || { [ -f "$WEB_MARK" ] && [ "$WEB_HOST" = "$(cat "$WEB_MARK")" ]; }; then
    WEB_HOST="127.0.0.1:${PORT//[^0-9]/}"
    echo "$WEB_HOST" > "$WEB_MARK"
    sqlite3 "$SETTINGS" "INSERT OR REPLACE INTO options(name, value) VALUES ('web_host', '$WEB_HOST');"
  fi
fi

STATUS=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" "$PROGRAM" "$@" || STATUS=$?
else
  "$PROGRAM" "$@" || STATUS=$?
fi
exit "$STATUS"
