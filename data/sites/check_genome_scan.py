#!/usr/bin/env python3
"""Checks a whole-genome site scan against the known sites and the error table's promise.

    check_genome_scan.py PROFILE ERROR_TABLE FACTOR WINDOW [--rate 1e-4]

PROFILE is what vx_cons, vxm_cons or zarup1 wrote for the E. coli K-12 genome of tests/data (both
strands, one score a line), ERROR_TABLE the site's shipped table, FACTOR the RegulonDB factor (CRP,
ArcA, ...) and WINDOW the site's window length. The row used is the one whose FP rate is the largest
at or below RATE (one false positive per 10 kb by default), as a user picks it in the profiling form.

Prints the row, the number of hits on each strand, the share of the factor's RegulonDB sites with a
hit (either strand) whose window starts within 3 letters of the site's window, as the training
placed the sites, against 1 - FN of the row, and whether the lac promoter's CRP site is among them.
"""

import argparse

import train_site_models as T

LAC_CRP_CORE = "GTGAGCTAACTCAC"  # the lac promoter's CRP site as read on the direct strand


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("profile")
    parser.add_argument("table")
    parser.add_argument("factor")
    parser.add_argument("window", type=int)
    parser.add_argument("--rate", type=float, default=1e-4)
    args = parser.parse_args()

    rows = [line.split() for line in open(args.table, encoding="ascii").readlines()[1:] if line.strip()]
    rows = [(float(r[0]), float(r[1]), float(r[2])) for r in rows]
    threshold, fn, fp = max((r for r in rows if r[2] <= args.rate), key=lambda r: r[2])

    genome = T.read_genome()
    positions = len(genome) - args.window + 1
    with open(args.profile, encoding="ascii") as f:
        scores = [float(line) for line in f]
    if len(scores) != 2 * positions:
        raise SystemExit(f"the profile holds {len(scores)} scores, not {2 * positions}")
    hits = set()
    direct = complementary = 0
    for k, score in enumerate(scores):
        if score >= threshold:
            hits.add(k % positions)
            if k < positions:
                direct += 1
            else:
                complementary += 1

    sites = T.regulondb_sites(args.factor, genome)
    found = 0
    for start, end in sites:
        first = (start + end - args.window) // 2
        if any(first + shift in hits for shift in range(-T.ALIGN_SLACK, T.ALIGN_SLACK + 1)):
            found += 1
    lac = genome.find(LAC_CRP_CORE)
    lac_found = any(i <= lac and lac + len(LAC_CRP_CORE) <= i + args.window for i in hits
                    if lac - args.window <= i <= lac)

    print(f"row: threshold {threshold}, FN {fn}, FP {fp} per base")
    print(f"hits: {direct} direct, {complementary} complementary, {(direct + complementary) / positions:.2e} per base")
    print(f"known {args.factor} sites with a hit: {found} of {len(sites)} = {found / len(sites):.3f}; "
          f"the table promises 1 - FN = {1 - fn:.3f}")
    print(f"lac promoter CRP site at {lac}: {'found' if lac_found else 'not found'}")


if __name__ == "__main__":
    main()
