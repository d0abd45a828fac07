#!/usr/bin/env bash
# Installs the Debian packages that are missing (apt-get, through sudo when not root):
#   install-deps.sh          the packages of scripts/packages.txt (the native build, game and tests)
#   install-deps.sh --arm64  also the aarch64 cross-build of scripts/packages-arm64.txt, after adding
#                            the arm64 architecture to dpkg
# When everything is there it only asks dpkg, and returns in a fraction of a second.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here/packages.txt")
arm64=0
for arg in "$@"; do
    case "$arg" in
    --arm64) arm64=1 lists+=("$here/packages-arm64.txt") ;;
    *) echo "install-deps.sh: unknown argument '$arg' (expected --arm64)" >&2; exit 2 ;;
    esac
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

added_arch=0
if [ $arm64 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "adding the arm64 architecture to dpkg"
    $sudo dpkg --add-architecture arm64
    added_arch=1
fi

missing=()
for list in "${lists[@]}"; do
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$list")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
done
[ ${#missing[@]} -eq 0 ] && [ $added_arch -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
# The arm64 copy of a library must be the same version as the amd64 one, so apt may bring some
# amd64 libraries up to the archive's current version here; the native build keeps working.
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
