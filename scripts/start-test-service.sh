#!/usr/bin/env bash
# Starts our test service (tests/service/) in the background on 127.0.0.1, so that the program can
# be pointed at it and show real-looking data without any other network.
#
#   scripts/start-test-service.sh [service options...]   e.g. --port 8443 --seed 2
#
# Makes a test CA into build/test-service/ (or $DZ_BUILD_DIR/test-service/) when there is none, then
# prints the host, the port, the CA certificate to trust and the process id. The service's output
# goes to service.log and every request it receives to requests.jsonl in that folder. The accounts
# made on it and the documents stored with it are kept in accounts.json there, so that they are
# known at the next start; delete that file to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT="$ROOT/${DZ_BUILD_DIR:-build}/test-service"
mkdir -p "$OUT"

bash tests/service/make_test_ca.sh "$OUT"

PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

PORT_ARGS=(--port 0)
for arg in "$@"; do
  if [ "$arg" = "--port" ]; then PORT_ARGS=(); fi
done

: > "$OUT/service.log"
nohup "$PYTHON" "$ROOT/tests/service/dazorez_test_service.py" "${PORT_ARGS[@]}" \
  --cert "$OUT/server.crt" --key "$OUT/server.key" --record "$OUT/requests.jsonl" \
  --state "$OUT/accounts.json" "$@" \
  > "$OUT/service.log" 2>&1 < /dev/null &
PID=$!
echo "$PID" > "$OUT/service.pid"

# The service's first line is "PORT n" once it listens.
PORT=""
for _ in $(seq 1 100); do
  PORT=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$OUT/service.log" | head -n 1)
  if [ -n "$PORT" ]; then break; fi
  if ! kill -0 "$PID" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "The test service did not start:" >&2
  cat "$OUT/service.log" >&2
  exit 1
fi
echo "$PORT" > "$OUT/service.port"

echo "host 127.0.0.1"
echo "port $PORT"
echo "ca $OUT/ca.crt"
echo "pid $PID"
echo "Test account: test@dazorez.test, password: test. Accounts made on it are kept in $OUT/accounts.json."
echo "Stop the service with: kill $PID"
