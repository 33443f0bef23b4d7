#!/usr/bin/env python3
"""Prints time-based one-time-password vectors computed independently of the
program by oathtool (Debian's oathtool package), one command per case:

    oathtool --totp=ALGORITHM -d DIGITS -s PERIODs --now @UNIXTIME -b BASE32SECRET

The cases are drawn once from a seeded generator, so the file can be made
again and compared. Output: one line per case,
"base32-secret<TAB>algorithm<TAB>digits<TAB>period<TAB>unix-time<TAB>code".
oathtool takes 6 to 8 digits; the program's 9 and 10 come from the RFC rows.
"""
import base64
import random
import subprocess

generator = random.Random(20261212)
ALGORITHMS = ["sha1", "sha256", "sha512"]
PERIODS = [1, 15, 30, 45, 60, 90, 3600, 86400]

for case in range(20):
    secret = base64.b32encode(bytes(generator.randrange(256) for _ in range(
        generator.choice([10, 16, 20, 32, 64])))).decode().rstrip("=")
    algorithm = generator.choice(ALGORITHMS)
    digits = generator.choice([6, 7, 8])
    period = generator.choice(PERIODS)
    unix_time = generator.choice([0, 59, generator.randrange(4_000_000_000),
                                  20_000_000_000 + generator.randrange(1000)])
    code = subprocess.run(
        ["oathtool", "--totp=" + algorithm, "-d", str(digits), "-s", "%ds" % period,
         "--now", "@%d" % unix_time, "-b", secret],
        check=True, capture_output=True, text=True).stdout.strip()
    print("\t".join([secret, algorithm, str(digits), str(period), str(unix_time), code]))
