#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (the suites that store
# and read data also a second time under a comma locale, ctest label
# "locale"); then runs the database suites a second time against a private
# PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
source tools/postgres-cluster.sh
tw_install_missing
tw_build
(cd build && ctest --output-on-failure -j "$(nproc)")

TW_SERVER_SUITES=(
  tests/platform/objdb/test_objdb tests/platform/instrument/test_instrument tests/platform/users/test_users
  tests/platform/objui/test_objui tests/domain/test_domain tests/exchange/test_exchange tests/exchange/test_backup
  tests/exchange/test_mif tests/exchange/test_cxf_exchange tests/exchange/q27/test_q27
  tests/dialogs/test_dialogs tests/dialogs/test_dialogs_drop
)
pg_bin=$(tw_postgres_bin)
if [ -z "$pg_bin" ]; then
  echo "PostgreSQL round skipped: the server programs (initdb, pg_ctl) are not installed"
  exit 0
fi
trap tw_postgres_stop EXIT
tw_postgres_start "$pg_bin"
echo "PostgreSQL round on $TW_PG_FOLDER"
for suite in "${TW_SERVER_SUITES[@]}"; do
  echo "== $suite (PostgreSQL)"
  (cd build && "./$suite" --gtest_brief=1)
done
