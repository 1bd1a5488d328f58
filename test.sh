#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The suites that store
# and read data run a second time under a comma locale (ctest label "locale"),
# the database suites also against a private PostgreSQL cluster (label
# "postgres").
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
source tools/postgres-cluster.sh
tw_install_missing
tw_build

pg_bin=$(tw_postgres_bin)
skip=()
if [ -z "$pg_bin" ]; then
  echo "PostgreSQL round skipped: the server programs (initdb, pg_ctl) are not installed"
  skip=(-LE postgres)
else
  trap tw_postgres_stop EXIT
  tw_postgres_start "$pg_bin"
  echo "PostgreSQL round on $TW_PG_FOLDER"
fi
(cd build && ctest --output-on-failure -j "$(nproc)" "${skip[@]}")
