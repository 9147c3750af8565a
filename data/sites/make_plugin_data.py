#!/usr/bin/env python3
"""Writes the site configurations and measured error tables of the consensus, matrix and morvik plug-ins.

    make_plugin_data.py [--jobs N] [--only consensus|matrix|morvik] [OUTPUT_DIR]

OUTPUT_DIR (default: plugins/ beside this script) receives consensus/, matrix/ and morvik/, each
holding the plug-in's configuration file ("consensus.conf", "matrix.conf", "morvik.conf") and one
error table per site ("<site>.ert").

A configuration has one section per site: for vx_cons and vxm_cons the factor of each site type
(window "win", centre "center" counted from 0, "error_table", "seq_name" and the site type as
"number"); for zarup1 one section per built-in key ("id" = the key, "win" = the model's window, the
centre at the window's middle).

An error table has a header line, then one row per threshold: the threshold, the FN rate and the FP
rate, then a fourth column the plug-ins do not read.
- The thresholds are those at which the models trained on all sites (the shipped ones) give about
  5e-2, 2e-2, 1e-2, ..., 1e-5 hits per base of background; scores are rounded as the engine writes
  them (three decimals for vx_cons and vxm_cons, six for zarup1), and a score equal to the
  threshold is a hit, as in the plug-ins.
- FN: the share of held-out known sites scoring below the threshold, cross-validated as in
  measure_site_models.py (five folds; each fold's models are trained without its sites, and the
  fold's threshold is the one that gives the fold's models the same rate of hits on the first 100 kb
  of the background). A
  site's score is the better of its two strands. zarup1 "Frur" is given in full, so every site is
  held out and scored with its best placement near the site's centre.
- FP: hits per base on the background, both strands counted (a plug-in makes a feature of every
  strand's hit, and expects window positions x FP rate of them): for the E. coli factors the
  measuring half of the intergenic regions (the even-numbered ones, about 263 kb) with the factor's
  known sites masked; for the vertebrate keys shuffled site windows (no real background exists).
- Fourth column: hits per base on shuffled sequence, the measuring half of the intergenic regions
  with the letters of each region shuffled (fixed seed), for every site.

Rows that share a threshold are written once. FN never falls and FP never rises from row to row.
"""

import argparse
import multiprocessing
import os

import measure_site_models as M
import train_site_models as T

HERE = os.path.dirname(os.path.abspath(__file__))
RATES = [5e-2, 2e-2, 1e-2, 5e-3, 2e-3, 1e-3, 5e-4, 2e-4, 1e-4, 5e-5, 2e-5, 1e-5]
SEQ_NAME = "sequence.fasta"
# Background letters scored by each fold's models, as in measure_site_models.py; the shipped models'
# FP rates use the whole measuring half.
FOLD_LETTERS = 100000
DATA = None


def load():
    global DATA
    DATA = T.Data()


def measuring_background(factor, letters=10 ** 9):
    """The measuring half of the intergenic regions (all of it by default), the factor's known sites masked."""
    return DATA.test_background(factor, letters=letters)


def shuffled_background():
    rng = T.Rng("shuffled intergenic background")
    return ("N" * 40).join("".join(rng.shuffled(list(region))) for region in DATA.test_regions)


# ---------------------------------------------------------------- scores, both strands kept apart


def rounded(values, digits):
    return [round(v, digits) for v in values]


def strand_site_scores(sequence, models):
    """vxm_cons / vx_cons score of every window without an N on each strand, both in one list."""
    result = []
    for strand in (0, 1):
        total = [0.0] * sequence.count
        for lookups, offset, divisor in models:
            inverse = 1.0 / divisor
            total = [t + min(2.0, max(-2.0, (s - offset) * inverse))
                     for t, s in zip(total, M.model_sums(sequence, strand, lookups))]
        factor = 1.0 / len(models)
        total = [s * factor for s in total]
        if strand == 1:
            total.reverse()
        result.extend(total[k] for k in sequence.valid)
    return rounded(result, 3), len(sequence.valid)


def strand_zarup1_scores(text, length, intercept, features):
    """zarup1's score of every window without an n on each strand, both in one list."""
    valid = M.Sequence(text, length).valid
    result = []
    for strand, letters in enumerate((text, T.reverse_complement(text))):
        n = len(letters) - length + 1
        occurrences = {}
        for i in range(len(letters) - 1):
            pair = letters[i:i + 2]
            if pair[0] in M.CODE and pair[1] in M.CODE:
                code = T.ZARUP1_CODE[pair[0]] * 4 + T.ZARUP1_CODE[pair[1]]
                occurrences[code] = occurrences.get(code, 0) | (1 << i)
        sums = [float(intercept)] * n
        for code, start, end, weight in features:
            present = 0
            for p in range(start, end + 1):
                present |= occurrences.get(code, 0) >> p
            bits = format(present, "b")[::-1][:n].ljust(n, "0")
            share = (1.0 / (end - start + 1)) * weight
            sums = [s + share if b == "1" else s for s, b in zip(sums, bits)]
        scores = [1.0 - abs(s - 1.0) for s in sums]
        if strand == 1:
            scores.reverse()
        result.extend(scores[k] for k in valid)
    return rounded(result, 6), len(valid)


# ---------------------------------------------------------------- thresholds and rates


def threshold_at(scores, positions, rate, unit):
    """The lowest threshold (a multiple of unit) with at most rate x positions scores at or above it."""
    allowed = int(rate * positions)
    ranked = sorted(scores, reverse=True)
    if allowed >= len(ranked):
        return ranked[-1]
    return round(ranked[allowed] + unit, 6)


def hits_per_base(scores, positions, cut):
    return sum(1 for s in scores if s >= cut) / positions


class Measured:
    """Held-out site scores and background scores of each fold, and the shipped models' backgrounds."""

    def __init__(self, unit, digits):
        self.unit, self.digits = unit, digits
        self.folds = []  # (held-out site scores, background scores, background positions)
        self.full = None  # (background scores, positions)
        self.shuffled = None

    def table(self):
        rows, seen = [], set()
        for rate in RATES:
            cut = threshold_at(*self.full, rate, self.unit)
            if cut in seen:
                continue
            seen.add(cut)
            missed = total = 0
            for held, background, positions in self.folds:
                fold_cut = threshold_at(background, positions, rate, self.unit)
                missed += sum(1 for s in held if s < fold_cut)
                total += len(held)
            rows.append((cut, missed / total, hits_per_base(*self.full, cut), hits_per_base(*self.shuffled, cut)))
        return sorted(rows)

    def text(self, what):
        lines = [f"threshold\tFN\tFP\tFP_shuffled\t# {what}; see data/sites/make_plugin_data.py\n"]
        for cut, fn, fp, fp_shuffled in self.table():
            lines.append(f"{cut:.{self.digits}f}\t{fn:.3f}\t{fp:.2e}\t{fp_shuffled:.2e}\n")
        return "".join(lines)


def measure_site_type(t):
    """The error tables of site type t for vxm_cons and vx_cons."""
    lengths = M.site_type_lengths()
    factor = T.SITE_TYPE_FACTORS[t]
    windows = DATA.site_type_windows(t, lengths[t])
    backgrounds = T.background_frequencies(DATA.train_background(factor))
    sequence = M.Sequence(measuring_background(factor), lengths[t])
    fold_sequence = M.Sequence(measuring_background(factor, FOLD_LETTERS), lengths[t])
    shuffled = M.Sequence(shuffled_background(), lengths[t])
    measured = {engine: Measured(0.001, 3) for engine in ("vxm_cons", "vx_cons")}
    factor_sites = T.Factor(windows, M.FOLDS)
    for k in range(M.FOLDS):
        train, tests = factor_sites.fold(k)
        if not tests:
            continue
        for engine, models in M.trained_site_type(t, train, backgrounds).items():
            held = rounded(M.window_scores(tests, models), 3)
            measured[engine].folds.append((held, *strand_site_scores(fold_sequence, models)))
    for engine, models in M.trained_site_type(t, windows, backgrounds).items():
        measured[engine].full = strand_site_scores(sequence, models)
        measured[engine].shuffled = strand_site_scores(shuffled, models)
    what = f"site type {t}, {factor}, {len(windows)} RegulonDB sites"
    return [("matrix", factor, measured["vxm_cons"].text("vxm_cons " + what)),
            ("consensus", factor, measured["vx_cons"].text("vx_cons " + what))]


def measure_key(key):
    """The error table of one zarup1 key."""
    model = next(m for m in T.read_zarup1_models() if m["key"] == key)
    source = T.ZARUP1_SOURCES[key]
    length, intercept = model["window"], model["intercept"]
    if source[0] == "regulondb":
        test = measuring_background(source[1])
        fold_test = measuring_background(source[1], FOLD_LETTERS)
    else:
        positives = DATA.zarup1_positives(model)
        test = "".join(T.shuffled_windows(positives, 263000 // length + 1, T.Rng("evaluation " + key)))
        fold_test = test[:FOLD_LETTERS]
    shuffled = shuffled_background()
    measured = Measured(0.000001, 6)
    if len(model["given"]) == model["features"]:
        features = model["given"]
        sites = DATA.ecoli_sites(source[1])
        held = []
        for start, end in sites:
            first = (start + end - length) // 2
            text = DATA.genome[first - T.ALIGN_SLACK:first + length + T.ALIGN_SLACK]
            held.append(round(max(M.zarup1_scores(text, length, intercept, features)), 6))
        measured.full = strand_zarup1_scores(test, length, intercept, features)
        measured.folds.append((held, *measured.full))
        what = f"zarup1 {key}, {source[1]} (given model), {len(sites)} sites"
    else:
        positives = DATA.zarup1_positives(model)
        negatives = DATA.zarup1_negatives(model, positives)
        for k in range(M.FOLDS):
            train, tests = T.Factor(positives, M.FOLDS).fold(k)
            if not tests:
                continue
            features = T.train_zarup1(train, negatives, model, model["given"])
            held = rounded(M.zarup1_window_scores(tests, length, intercept, features), 6)
            measured.folds.append((held, *strand_zarup1_scores(fold_test, length, intercept, features)))
        features = T.train_zarup1(positives, negatives, model, model["given"])
        measured.full = strand_zarup1_scores(test, length, intercept, features)
        what = f"zarup1 {key}, {T.zarup1_source_text(key)}, {len(positives)} sites"
    measured.shuffled = strand_zarup1_scores(shuffled, length, intercept, features)
    return [("morvik", key, measured.text(what))]


def run(job):
    return measure_site_type(job[1]) if job[0] == "type" else measure_key(job[1])


# ---------------------------------------------------------------- configurations


def configuration(plugin):
    header = (f"# Sites of the {plugin} plug-in, written by data/sites/make_plugin_data.py.\n"
              "# win: window length; center: the site's centre counted from the window's first base (0).\n")
    sections = []
    if plugin == "morvik":
        for model in T.read_zarup1_models():
            key, window = model["key"], model["window"]
            sections.append(f"[{key}]\nid={key}\nwin={window}\ncenter={window // 2}\nerror_table={key}.ert\n")
    else:
        for line in open(os.path.join(HERE, "site_types.tsv"), encoding="ascii"):
            if line.startswith("#"):
                continue
            t, window, centre = (int(v) for v in line.split("\t")[:3])
            factor = T.SITE_TYPE_FACTORS[t]
            sections.append(f"[{factor}]\nwin={window}\ncenter={centre - 1}\nerror_table={factor}.ert\n"
                            f"seq_name={SEQ_NAME}\nnumber={t}\n")
    return header + "\n" + "\n".join(sections)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--only", choices=("consensus", "matrix", "morvik"))
    parser.add_argument("output", nargs="?", default=os.path.join(HERE, "plugins"))
    args = parser.parse_args()
    plugins = [args.only] if args.only else ["consensus", "matrix", "morvik"]
    jobs = []
    if "consensus" in plugins or "matrix" in plugins:
        jobs += [("type", t) for t in sorted(T.SITE_TYPE_FACTORS)]
    if "morvik" in plugins:
        jobs += [("key", m["key"]) for m in T.read_zarup1_models()]
    for plugin in plugins:
        os.makedirs(os.path.join(args.output, plugin), exist_ok=True)
        T.write(os.path.join(args.output, plugin, f"{plugin}.conf"), configuration(plugin))
    def save(rows):
        for plugin, site, text in rows:
            if plugin in plugins:
                T.write(os.path.join(args.output, plugin, f"{site}.ert"), text)
                print(f"{plugin}/{site}.ert", flush=True)

    if args.jobs > 1:
        with multiprocessing.Pool(args.jobs, initializer=load) as pool:
            for rows in pool.imap_unordered(run, jobs, chunksize=1):
                save(rows)
    else:
        load()
        for job in jobs:
            save(run(job))


if __name__ == "__main__":
    main()
