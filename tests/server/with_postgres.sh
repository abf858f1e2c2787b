#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster: initdb in a temporary folder, start it
# on a free port (loopback and a private socket folder), export ORVANTA_TEST_PG_URL, run the
# command, then stop the cluster and remove the folder. Works as root (the cluster then
# belongs to the postgres user) and as an ordinary user.
#
#   tests/server/with_postgres.sh ctest --test-dir /work/build -R EndToEnd
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

PG_BIN="${PG_BIN:-}"
if [ -z "$PG_BIN" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && PG_BIN="$candidate"
  done
fi
if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
  echo "with_postgres: no PostgreSQL server binaries found (set PG_BIN)" >&2
  exit 1
fi

WORK="$(mktemp -d /tmp/orvanta-pg.XXXXXX)"
DATA="$WORK/data"
SOCKETS="$WORK/sockets"
mkdir -p "$SOCKETS"

as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root; the cluster belongs to the postgres user instead.
  id postgres >/dev/null 2>&1 || { echo "with_postgres: no postgres user to run as" >&2; exit 1; }
  chown -R postgres:postgres "$WORK"
  chmod 755 "$WORK"
  as_owner() { runuser -u postgres -- "$@"; }
fi

PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"

cleanup() {
  for extra in "$WORK"/extra/*/data; do
    # A test may have left its cluster stopped: stopping it again fails, and must not fail the run.
    [ -d "$extra" ] && { as_owner "$PG_BIN/pg_ctl" -D "$extra" -m immediate -w stop >/dev/null 2>&1 || true; }
  done
  as_owner "$PG_BIN/pg_ctl" -D "$DATA" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

as_owner "$PG_BIN/initdb" -D "$DATA" -U orvanta --auth=trust --encoding=UTF8 --no-locale >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log" >&2; exit 1; }
as_owner "$PG_BIN/pg_ctl" -D "$DATA" -l "$WORK/server.log" -w -t 30 \
  -o "-c listen_addresses=127.0.0.1 -c port=$PORT -c unix_socket_directories=$SOCKETS -c max_connections=200 -c fsync=on -c synchronous_commit=on" \
  start >/dev/null || { cat "$WORK/server.log" >&2; exit 1; }
as_owner "$PG_BIN/createdb" -h 127.0.0.1 -p "$PORT" -U orvanta orvanta_test

export ORVANTA_TEST_PG_URL="postgresql://orvanta@127.0.0.1:$PORT/orvanta_test"

# Tests that stop the database make a cluster of their own with this script, so that the
# shared one stays up for the tests running beside them:
#   $ORVANTA_TEST_PG_CONTROL new NAME     prints the URL of a fresh cluster NAME
#   $ORVANTA_TEST_PG_CONTROL stop NAME    stops it (fast shutdown)
#   $ORVANTA_TEST_PG_CONTROL start NAME   starts it again on the same port
CONTROL="$WORK/control.sh"
cat >"$CONTROL" <<CONTROL_EOF
#!/usr/bin/env bash
set -euo pipefail
as_owner() { if [ "\$(id -u)" -eq 0 ]; then runuser -u postgres -- "\$@"; else "\$@"; fi; }
dir="$WORK/extra/\$2"
case "\$1" in
  new)
    mkdir -p "\$dir/sockets"
    [ "\$(id -u)" -eq 0 ] && chown -R postgres:postgres "$WORK/extra"
    as_owner "$PG_BIN/initdb" -D "\$dir/data" -U orvanta --auth=trust --encoding=UTF8 --no-locale >"\$dir/initdb.log" 2>&1
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' >"\$dir/port"
    "\$0" start "\$2"
    as_owner "$PG_BIN/createdb" -h 127.0.0.1 -p "\$(cat "\$dir/port")" -U orvanta orvanta_test
    echo "postgresql://orvanta@127.0.0.1:\$(cat "\$dir/port")/orvanta_test" ;;
  start)
    as_owner "$PG_BIN/pg_ctl" -D "\$dir/data" -l "\$dir/server.log" -w -t 30 \\
      -o "-c listen_addresses=127.0.0.1 -c port=\$(cat "\$dir/port") -c unix_socket_directories=\$dir/sockets" \\
      start >/dev/null ;;
  stop)
    as_owner "$PG_BIN/pg_ctl" -D "\$dir/data" -m fast -w stop >/dev/null ;;
esac
CONTROL_EOF
chmod 755 "$CONTROL"
export ORVANTA_TEST_PG_CONTROL="$CONTROL"
echo "with_postgres: $ORVANTA_TEST_PG_URL" >&2
set +e
"$@"
status=$?
set -e
exit $status
