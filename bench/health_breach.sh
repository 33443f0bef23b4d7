#!/bin/sh
# The breach check beside keepassxc-cli's, on the same 10,000 passwords and
# the same sorted list of more than 2 GB, each with a cold page cache.
# Run as root from a Release build folder with benchmarks:
#   sh ../bench/health_breach.sh
# bench_health writes the list and a KeePass XML file of the passwords into
# KELVARON_BENCH_DIR; keepassxc-cli (Debian's keepassxc) imports the XML
# into a KDBX file and analyses it against the same list.
set -eu
dir=${KELVARON_BENCH_DIR:-/var/tmp/kelvaron-bench}
export KELVARON_BENCH_DIR="$dir"
./bench/bench_health
command -v keepassxc-cli >/dev/null || { echo "keepassxc-cli is not installed: no comparison"; exit 0; }
password=bench
rm -f "$dir/passwords.kdbx"
printf '%s\n%s\n' "$password" "$password" |
    keepassxc-cli import -q -p "$dir/passwords.xml" "$dir/passwords.kdbx" >/dev/null
sync
echo 3 > /proc/sys/vm/drop_caches
start=$(date +%s.%N)
printf '%s\n' "$password" |
    keepassxc-cli analyze -q --hibp "$dir/pwned-sorted.txt" "$dir/passwords.kdbx" |
    grep -c "has been leaked" || true
end=$(date +%s.%N)
echo "keepassxc-cli analyze --hibp, cold cache: $(echo "$end - $start" | bc) s (the count above: passwords it found)"
