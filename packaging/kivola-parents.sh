#!/bin/sh
# bin/kivola-parents: starts the parents' centre in the program directory, ../lib/kivola
# beside this script's own folder, where it finds the character database as the child's
# program does.
self=$(readlink -f -- "$0") || exit 1
dir=$(dirname -- "$self")/../lib/kivola
cd -- "$dir" || exit 1
exec "$(pwd -P)/kivola-parents" "$@"
