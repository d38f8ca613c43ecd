#!/usr/bin/env bash
# Sets up, builds and runs the host on the bundled demo content. Extra arguments go to fishhost.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
exec_args=(--content "$here/demo" --data "$data" --seconds 5)
"$here/build/app/fishhost" "${exec_args[@]}" "$@"
