# Sourced by test.sh: a private PostgreSQL cluster in a temporary folder,
# reached through a Unix socket only.

# The folder of the server programs, empty when they are not installed.
tw_postgres_bin() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && { echo "$d"; return; }
  done
}

# Runs a server program; the server refuses to run as root.
tw_as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Starts the cluster and sets TW_TEST_POSTGRES and TW_PG_FOLDER.
tw_postgres_start() {
  local bin=$1
  TW_PG_FOLDER=$(mktemp -d /tmp/twpg-XXXXXX)
  chmod 755 "$TW_PG_FOLDER"
  [ "$(id -u)" -eq 0 ] && chown postgres "$TW_PG_FOLDER"
  local user
  user=$(id -un)
  tw_as_postgres "$bin/initdb" -D "$TW_PG_FOLDER/data" -U "$user" -A trust -E UTF8 --locale=C >"$TW_PG_FOLDER/initdb.log" 2>&1
  tw_as_postgres "$bin/pg_ctl" -D "$TW_PG_FOLDER/data" -l "$TW_PG_FOLDER/server.log" -w \
    -o "-c listen_addresses='' -k $TW_PG_FOLDER -c fsync=off -c max_connections=200" start >/dev/null
  export TW_TEST_POSTGRES="host=$TW_PG_FOLDER user=$user dbname=postgres"
}

tw_postgres_stop() {
  [ -n "${TW_PG_FOLDER:-}" ] || return 0
  tw_as_postgres "$(tw_postgres_bin)/pg_ctl" -D "$TW_PG_FOLDER/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$TW_PG_FOLDER"
  TW_PG_FOLDER=
}
