#!/bin/sh
# Stands in for a test whose tool was not found when the build was
# configured: a failure in CI (CI=true), a skip (exit 77) elsewhere.
echo "$1 not found; it comes with the Debian package $2 (then configure again)"
if [ "${CI:-}" = true ]; then
    exit 1
fi
exit 77
