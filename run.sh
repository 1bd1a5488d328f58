#!/usr/bin/env bash
# Installs what is missing, builds and starts TintWard on its embedded defaults.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup-common.sh
tw_install_missing
tw_build
if [ -x build/app/tintward ]; then
  exec build/app/tintward "$@"
fi
echo "Build finished. The TintWard program itself is not part of the build yet."
