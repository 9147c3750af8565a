#!/usr/bin/env python3
"""Makes the site data of the tensel_viewer plug-in from RegulonDB sites, with our own motif engines.

    make_tensel_data.py --engines DIR [DIR ...] [--out DIR] [--factors CRP,FNR]

For every factor it writes, into the output folder (default: data/motifs/tensel_viewer):

- "<factor>.db": the training set, in the tagged sequence-set layout: one record per experimentally
  supported RegulonDB site, the oriented genome region of RECORD letters centred on the site;
- "<factor>.mot": the motifs that our tensel_motifs finds in that set (against a seeded random set of
  the same letter frequencies), each with the window of the record in which it occurs, relative to
  the site's centre (the anchor);
- "<factor>.ert": the error table, measured by five-fold cross-validation: the motifs are found anew on
  four fifths of the sites, our tensel_viewer scans the held-out fifth and a background of E. coli
  intergenic DNA with the factor's known sites masked; FN is the share of held-out sites whose best
  score near their centre stays below the threshold, FP the number of features (runs of positions at
  or above the threshold, both strands) per background base;

and "tensel_viewer.conf" with a section per factor. The folders DIR hold the engine programs
tensel_motifs and tensel_viewer (a build tree's plugins/tensel_motifs and plugins/tensel_viewer). Python 3 standard library only; the
genome and the sources are those of data/sites (see its README). Running it again gives the same files:
every random draw comes from a seeded generator and the engines are deterministic on their inputs.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sites"))
import train_site_models as T  # noqa: E402  (the site placement and background of the site models)

# Letters of a training record, the site's centre in the middle; the anchor counts from 1.
RECORD = 60
ANCHOR = RECORD // 2 + 1
# The seeds that orient each factor's sites: the factor's site-type window of the site models.
SITE_SEEDS = {"CRP": (2, 24), "FNR": (8, 14)}
# tensel_motifs: motif length, mismatches when collecting a seed's occurrences, least share of
# training records (percent), least significance (-log10 P), both strands.
MOTIF_LENGTH = 8
MISMATCHES = 2
MOTIF_SHARE = 20
SIGNIFICANCE = 3
NEGATIVE_RECORDS = 1000
# Most negative records (percent) that may hold a motif, and the motifs kept, most significant first:
# the sites give hundreds of variants of the same half-sites, and each more adds little.
NEGATIVE_SHARE = 10
MAX_MOTIFS = 40
# A motif's window keeps the central share of its occurrences (the rest are chance occurrences
# elsewhere in the records).
WINDOW_SHARE = 0.8
FOLDS = 5
# A held-out site counts as found when a position this close to its centre reaches the threshold.
FOUND_WITHIN = 3
BACKGROUND_LIMIT = 100000
THRESHOLDS = [x / 2 for x in range(2, 61)]

COMMENTS = [  # the option names of the configuration, in the order of the parameter file
    "seq_start", "complement", "win_start", "win_size", "real_freq", "step", "random_seq_limit",
    "limit_seq_file", "confidence_limit"]


def program(folders, name):
    for folder in folders:
        path = os.path.abspath(os.path.join(folder, name))
        if os.access(path, os.X_OK):
            return path
    raise SystemExit(f"{name} is in none of {folders}")


def placed_sites(factor, genome):
    """(first, strand) of each site's seed window, best placement near the RegulonDB centre."""
    t, window = SITE_SEEDS[factor]
    seed, _ = T.site_type_seed(t, window, factor)
    placed = []
    for start, end in T.regulondb_sites(factor, genome):
        best = None
        for shift in range(-T.ALIGN_SLACK, T.ALIGN_SLACK + 1):
            first = (start + end - window) // 2 + shift
            text = genome[first:first + window]
            if len(text) != window or any(c not in T.LETTERS for c in text):
                continue
            for strand, oriented in (("+", text), ("-", T.reverse_complement(text))):
                score = sum(seed[i][c] for i, c in enumerate(oriented))
                key = (score, -abs(shift), strand == "+")
                if best is None or key > best[0]:
                    best = (key, first, strand)
        if best is not None:
            placed.append((best[1], best[2], window))
    return placed


def record_of(genome, first, strand, window):
    centre2 = 2 * first + window
    left = (centre2 - RECORD) // 2
    text = genome[left:left + RECORD]
    return text if strand == "+" else T.reverse_complement(text)


def tagged_set(records):
    """The tagged layout; every letter on "SQ" lines, which are the lines the readers take letters from."""
    out = [f"IN \nPS \nFN TEST  \nNA {len(records)}\nLA {RECORD}\n"]
    for k, text in enumerate(records, 1):
        out.append(f"SN {k}\n")
        for i in range(0, len(text), 60):
            out.append("SQ " + text[i:i + 60].lower() + "\n")
    out.append("//")
    return "".join(out)


def negative_set(records, rng):
    counts = {b: sum(r.count(b) for r in records) for b in T.LETTERS}
    total = sum(counts.values())
    letters, weights = list(T.LETTERS), [counts[b] / total for b in T.LETTERS]
    negatives = []
    for _ in range(NEGATIVE_RECORDS):
        negatives.append("".join(letters[_pick(weights, rng.random())] for _ in range(RECORD)))
    return negatives


def _pick(weights, x):
    for i, w in enumerate(weights):
        x -= w
        if x < 0:
            return i
    return len(weights) - 1


def find_motifs(engines, records, rng, work):
    """The motifs of tensel_motifs on the records: [(letters, from, to)] relative to the anchor."""
    positive = os.path.join(work, "positive.fa")
    with open(positive, "w", encoding="ascii") as f:
        for k, text in enumerate(records, 1):
            f.write(f">site{k}\n{text}\n")
    with open(os.path.join(work, "neg.seq"), "w", encoding="ascii") as f:
        f.write(tagged_set(negative_set(records, rng)))
    args = [program(engines, "tensel_motifs"), str(MOTIF_LENGTH), str(MISMATCHES), str(MOTIF_SHARE),
            str(SIGNIFICANCE), "1", str(RECORD), "2", positive, "neg.seq", "1.oli", "0", "0", "14", "0", "1",
            "0", "1", str(NEGATIVE_SHARE), "20", "0", "pos.tmp", "temp.tmp"]
    done = subprocess.run(args, cwd=work, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"tensel_motifs failed ({done.returncode}): {done.stderr}")
    motifs = [line.split()[0] for line in open(os.path.join(work, "temp.tmp"), encoding="ascii") if line.strip()]
    starts = {k: [] for k in range(1, len(motifs) + 1)}
    for line in open(os.path.join(work, "pos.tmp"), encoding="ascii"):
        cells = line.split()
        if len(cells) == 8:
            starts[int(cells[4])].append(int(cells[7]))
    found = []
    for k, letters in enumerate(motifs[:MAX_MOTIFS], 1):
        where = sorted(starts[k])
        if not where:
            continue
        cut = int(len(where) * (1 - WINDOW_SHARE) / 2)
        kept = where[cut:len(where) - cut]
        found.append((letters, kept[0] - ANCHOR, kept[-1] + len(letters) - 1 - ANCHOR))
    return found


def motif_file(motifs):
    out = ["tensel_viewer motifs\n", "letters, then window from and to relative to the anchor\n", f"{len(motifs)}\n"]
    for letters, lo, hi in motifs:
        out.append(f"{len(letters)} 0\n{letters}\n1 4\n{lo} {hi} 0 0\n")
    return "".join(out)


def options(factor):
    return {"seq_start": str(ANCHOR), "complement": "1", "win_start": "1", "win_size": str(RECORD),
            "real_freq": "1", "step": "1", "random_seq_limit": "0", "limit_seq_file": "none",
            "confidence_limit": "0"}


def parameter_file(factor):
    return "".join(f"{options(factor)[name]}\t // {name}\n" for name in COMMENTS)


def scan(engines, work, factor, sequence, motifs, records):
    """The forward and reverse scores of tensel_viewer for the sequence (one value per position)."""
    with open(os.path.join(work, "scan.seq"), "w", encoding="ascii") as f:
        f.write(">scan\n")
        for i in range(0, len(sequence), 70):
            f.write(sequence[i:i + 70] + "\n")
    with open(os.path.join(work, "scan.ini"), "w", encoding="ascii") as f:
        f.write(parameter_file(factor))
    with open(os.path.join(work, "scan.db"), "w", encoding="ascii") as f:
        f.write(tagged_set(records))
    with open(os.path.join(work, "scan.mot"), "w", encoding="ascii") as f:
        f.write(motif_file(motifs))
    args = [program(engines, "tensel_viewer"), "scan.seq", "scan.ini", "scan.prf", "scan.db", "scan.mot", "0"]
    done = subprocess.run(args, cwd=work, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"tensel_viewer failed ({done.returncode}): {done.stderr}")
    blocks, current = [], None
    for word in open(os.path.join(work, "scan.prf"), encoding="ascii").read().split():
        if word in ("Forward", "Reverse"):
            current = []
            blocks.append(current)
        else:
            current.append(float(word))
    return blocks


def runs_at(blocks, threshold):
    runs = 0
    for block in blocks:
        inside = False
        for v in block:
            if v >= threshold and not inside:
                runs += 1
            inside = v >= threshold
    return runs


def measure(engines, factor, records, background, rng):
    """Cross-validated (threshold, FN, FP) rows."""
    best_scores, runs, bases = [], [0] * len(THRESHOLDS), 0
    spacer = "N" * RECORD
    for fold in range(FOLDS):
        train = [r for i, r in enumerate(records) if i % FOLDS != fold]
        test = [r for i, r in enumerate(records) if i % FOLDS == fold]
        with tempfile.TemporaryDirectory() as work:
            motifs = find_motifs(engines, train, rng, work)
            text = spacer + spacer.join(test) + spacer
            forward, reverse = scan(engines, work, factor, text, motifs, train)
            for k in range(len(test)):
                centre = (k + 1) * RECORD + k * RECORD + ANCHOR - 1
                near = range(centre - FOUND_WITHIN, centre + FOUND_WITHIN + 1)
                # The reverse block, padded like the forward one but running from the sequence's end
                # back to seq_start, gives position p on line p + seq_start - 1.
                best_scores.append(max(max(forward[p], reverse[p + ANCHOR - 1]) for p in near))
            blocks = scan(engines, work, factor, background, motifs, train)
            for i, threshold in enumerate(THRESHOLDS):
                runs[i] += runs_at(blocks, threshold)
            bases += len(background)
    rows = []
    for i, threshold in enumerate(THRESHOLDS):
        fn = sum(1 for s in best_scores if s < threshold) / len(best_scores)
        rows.append((threshold, fn, runs[i] / bases))
    return rows


def error_table(rows):
    out = ["threshold\tFN\tFP\n"]
    # Rows past the first that misses every site say nothing more.
    last = next((i for i, (_, fn, _) in enumerate(rows) if fn >= 1.0), len(rows) - 1)
    for threshold, fn, fp in rows[:last + 1]:
        out.append(f"{threshold:g}\t{fn:.4f}\t{fp:.3e}\n" if fp > 0 else f"{threshold:g}\t{fn:.4f}\tless\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engines", required=True, nargs="+")
    parser.add_argument("--out", default=os.path.join(HERE, "tensel_viewer"))
    parser.add_argument("--factors", default="CRP,FNR")
    args = parser.parse_args()
    genome = T.read_genome()
    _, measuring = T.background_halves()
    os.makedirs(args.out, exist_ok=True)
    conf = ["# Sites of the tensel_viewer plug-in, made by data/motifs/make_tensel_data.py.\n"]
    for factor in args.factors.split(","):
        rng = random.Random(f"tensel {factor}")
        records = [record_of(genome, *site) for site in placed_sites(factor, genome)]
        records = [r for r in records if len(r) == RECORD and all(c in T.LETTERS for c in r)]
        sites = T.regulondb_sites(factor, genome)
        background = T.masked(measuring, sites, genome)[:BACKGROUND_LIMIT]
        rows = measure(args.engines, factor, records, background, rng)
        with tempfile.TemporaryDirectory() as work:
            motifs = find_motifs(args.engines, records, rng, work)
        T.write(os.path.join(args.out, f"{factor}.db"), tagged_set(records))
        T.write(os.path.join(args.out, f"{factor}.mot"), motif_file(motifs))
        T.write(os.path.join(args.out, f"{factor}.ert"), error_table(rows))
        conf.append(f"\n[{factor}]\n")
        conf.extend(f"{name}={value}\n" for name, value in options(factor).items())
        print(f"{factor}: {len(records)} sites, {len(motifs)} motifs", file=sys.stderr)
        for letters, lo, hi in motifs:
            print(f"  {letters} {lo}..{hi}", file=sys.stderr)
    T.write(os.path.join(args.out, "tensel_viewer.conf"), "".join(conf))


if __name__ == "__main__":
    main()
