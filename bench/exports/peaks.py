#!/usr/bin/env python3
"""Runs erp-host in interleaved rounds of fresh processes and prints, for each case, the
medians of its peak resident memory (the kernel's maximum resident set, as /usr/bin/time -v
gives it) and of its processor time (user + system), with the ten-year workbook's target."""
import datetime
import os
import statistics
import subprocess
import sys

host, url, work, months, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
# The demo's history ends on `until`; the period is its last `months`, whole years.
until = datetime.date(2026, 11, 30)
years, extra = divmod(months, 12)
if extra or not years:
    raise SystemExit("MONTHS must be a whole number of years")
start = until.replace(year=until.year - years) + datetime.timedelta(days=1)


def day(date):
    return date.strftime("%d/%m/%Y")


out = os.path.join(work, "out.xlsx")
cases = [
    ("--catalog (the floor: Qt and the module, no export)", ["--catalog"]),
    ("--xlsx, one day", ["--db", url, "--xlsx", out, "--de", day(until), "--ate", day(until)]),
    ("--xlsx, %d years" % years, ["--db", url, "--xlsx", out, "--de", day(start), "--ate", day(until)]),
]


def run(arguments):
    log = os.path.join(work, "stderr.txt")
    with open(log, "wb") as errors:
        child = subprocess.Popen([host] + arguments, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        with open(log, encoding="utf-8", errors="replace") as errors:
            raise SystemExit("erp-host %s failed:\n%s" % (" ".join(arguments), errors.read()))
    return usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


figures = {name: [] for name, _ in cases}
for _ in range(rounds):
    for name, arguments in cases:
        figures[name].append(run(arguments))
for name, _ in cases:
    peaks = [peak for peak, _ in figures[name]]
    times = [cpu for _, cpu in figures[name]]
    print("%-52s peak %6.1f MB (%s)  processor %5.2f s (%s)" % (
        name, statistics.median(peaks), ", ".join("%.1f" % p for p in peaks),
        statistics.median(times), ", ".join("%.2f" % t for t in times)))
floor = statistics.median(p for p, _ in figures[cases[0][0]])
whole = statistics.median(p for p, _ in figures[cases[-1][0]])
print("%d-year --xlsx: %.1f MB, %.1f MB above the floor (target: 40 MB in all)" % (years, whole, whole - floor))
