#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
tw_install_missing
tw_build
cd build
ctest --output-on-failure -j "$(nproc)"
