#!/usr/bin/env python3
"""erp-host --catalog next to erp-host --help, in interleaved runs of fresh processes.

Usage: startup.py ERP_HOST [ROUNDS]

Each round runs --help, then --catalog, and takes each child's CPU time (user + system, from
the kernel's accounting of the child) and wall time. Prints every round, the medians and the
ratio catalog / help of the CPU medians (target <= 1.5): on a shared machine the CPU time of a
start-up holds where its wall time follows the other users' load.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def run(argv):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu * 1e3, wall * 1e3


def main():
    host = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    cpu = {"help": [], "catalog": []}
    wall = {"help": [], "catalog": []}
    run([host, "--help"])  # the first run pays for the page cache
    for i in range(rounds):
        for mode in ("help", "catalog"):
            c, w = run([host, "--" + mode])
            cpu[mode].append(c)
            wall[mode].append(w)
        print(f"round {i + 1}\thelp cpu {cpu['help'][-1]:.1f} ms wall {wall['help'][-1]:.1f} ms"
              f"\tcatalog cpu {cpu['catalog'][-1]:.1f} ms wall {wall['catalog'][-1]:.1f} ms")
    h, c = statistics.median(cpu["help"]), statistics.median(cpu["catalog"])
    hw, cw = statistics.median(wall["help"]), statistics.median(wall["catalog"])
    ratio = c / h
    print(f"startup.help.median\tcpu {h:.1f} ms\twall {hw:.1f} ms")
    print(f"startup.catalog.median\tcpu {c:.1f} ms\twall {cw:.1f} ms")
    print(f"startup.catalog_over_help\t{ratio:.2f} (cpu; wall {cw / hw:.2f})\ttarget <= 1.5: "
          + ("ok" if ratio <= 1.5 else "MISSED"))


if __name__ == "__main__":
    main()
