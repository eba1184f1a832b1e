#!/bin/sh
# bin/kivola: starts Kivola in its program directory, ../lib/kivola beside this script's own
# folder, where the program finds its character database in the current directory.
self=$(readlink -f -- "$0") || exit 1
dir=$(dirname -- "$self")/../lib/kivola
cd -- "$dir" || exit 1
exec "$(pwd -P)/kivola" "$@"
