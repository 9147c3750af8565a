#!/usr/bin/env python3
"""Measures the accuracy of the trained site models by five-fold cross-validation.

    measure_site_models.py [--jobs N]

For every site type of vxm_cons and vx_cons and every key of zarup1, the models are trained (by the
functions of train_site_models.py) on four fifths of the factor's sites and scored on the held-out fifth
and on background: E. coli intergenic regions that took no part in training, with the factor's known
sites masked, for the bacterial factors; shuffled site windows for the vertebrate ones. Scores are
computed here in Python exactly as the engines compute them (same sums, offsets, reciprocal divisors,
clamping and means; zarup1's S and 1 - |S - 1|). A window's score is the better of its two strands.

Prints, per site type or key: sites, AUC (held-out sites against background windows) and the
sensitivity at one false positive per 10 kb of background, plus the threshold of the models trained on
all sites at that false-positive rate.
"""

import argparse
import math
import multiprocessing
import operator
import os

import train_site_models as T

FOLDS = 5
CODE = {"A": 0, "C": 1, "G": 2, "T": 3}


# ---------------------------------------------------------------- scorers of vxm_cons and vx_cons

def letter_table(kind, partition, column):
    """A matrix column as a table over letters (single) or over 4 x first + second letter (pairs)."""
    names = T.matrix_row_names(kind, partition)
    if kind == "nucleotide":
        return list(column)
    first = T.CLASSES[T.PARTITIONS[partition][0]]
    cls = [0 if b in first else 1 for b in "ACGT"]
    if kind == "class":
        return [column[cls[a]] for a in range(4)]
    return [column[2 * cls[a] + cls[b]] for a in range(4) for b in range(4)]


def matrix_lookups(kind, partition, table):
    """(position, distance, table) per position; table holds weights (entry / 1000)."""
    d = {"nucleotide": 0, "class": 0, "adjacent": 1, "gapped": 2}[kind]
    return [(i, d, letter_table(kind, partition, [v / 1000.0 for v in column]))
            for i, column in enumerate(table) if any(column)]


def consensus_lookups(terms):
    tables = {}
    for (p, c1, q, c2), weight in sorted(terms.items(), key=lambda item: T.term_sort_key(item[0])):
        d = q - p if q else 0
        table = tables.setdefault((p - 1, d), [0.0] * (16 if d else 4))
        for a in T.class_letters(c1):
            if d:
                for b in T.class_letters(c2):
                    table[4 * CODE[a] + CODE[b]] += weight
            else:
                table[CODE[a]] += weight
    return [(i, d, table) for (i, d), table in sorted(tables.items())]


class Sequence:
    """Letter codes of a text and of its reverse complement, with the windows that hold no N."""

    def __init__(self, text, length):
        self.length = length
        self.strands = []
        for strand in (text, T.reverse_complement(text)):
            codes = [CODE.get(c, 0) for c in strand]
            pairs = {d: [4 * a + b for a, b in zip(codes, codes[d:])] + [0] * d for d in (1, 2)}
            self.strands.append((codes, pairs))
        bad = [c not in CODE for c in text]
        count = len(text) - length + 1
        run, self.valid = 0, []
        for i, b in enumerate(bad):
            run = 0 if b else run + 1
            if i >= length - 1 and run >= length:
                self.valid.append(i - length + 1)
        self.count = max(count, 0)


def model_sums(sequence, strand, lookups):
    codes, pairs = sequence.strands[strand]
    n = sequence.count
    sums = [0.0] * n
    for i, d, table in lookups:
        source = codes if d == 0 else pairs[d]
        sums = list(map(operator.add, sums, map(table.__getitem__, source[i:i + n])))
    return sums


def site_scores(sequence, models):
    """Site score of every window of either strand, per window start on the direct strand."""
    n = sequence.count
    best = None
    for strand in (0, 1):
        total = [0.0] * n
        for lookups, offset, divisor in models:
            inverse = 1.0 / divisor
            scores = [min(2.0, max(-2.0, (s - offset) * inverse)) for s in model_sums(sequence, strand, lookups)]
            total = list(map(operator.add, total, scores))
        factor = 1.0 / len(models)
        total = [s * factor for s in total]
        if strand == 1:
            total.reverse()
        best = total if best is None else list(map(max, best, total))
    return [best[k] for k in sequence.valid]


def window_scores(windows, models):
    """Each window (all of one length) scored on both strands; the better counts."""
    length = len(windows[0])
    text = ("N" * length).join(windows)
    sequence = Sequence(text, length)
    scores = dict(zip(sequence.valid, site_scores(sequence, models)))
    return [scores[k * 2 * length] for k in range(len(windows))]


def trained_site_type(t, windows, backgrounds):
    """The (lookups, offset, divisor) of every model of both engines, trained on these windows."""
    engines = {}
    matrix_models = []
    for s in T.read_matrix_specs()[t]:
        if s["given"]:
            path = os.path.join(T.GIVEN, "matrix", "weights", s["file"])
            table = read_integer_table(path)
            offset, divisor = float(s["offset"]), float(s["divisor"])
        else:
            table, offset, divisor = T.train_matrix(windows, s, t)
            offset, divisor = float(T.fixed(offset, 3)), float(T.fixed(divisor, 3))
        matrix_models.append((matrix_lookups(s["kind"], s["partition"], table), offset, divisor))
    engines["vxm_cons"] = matrix_models
    consensus_models = []
    for s in T.read_consensus_specs()[t]:
        if s["given"]:
            terms = read_terms(os.path.join(T.GIVEN, "consensus", "terms", f"type{t}_model{s['model']}.tsv"))
            offset, divisor = float(s["offset"]), float(s["divisor"])
        else:
            terms, offset, divisor = T.train_consensus(windows, s, backgrounds)
            offset, divisor = float(T.fixed(offset, 3)), float(T.fixed(divisor, 3))
        consensus_models.append((consensus_lookups(terms), offset, divisor))
    engines["vx_cons"] = consensus_models
    return engines


def read_integer_table(path):
    rows = [line.rstrip("\n").split("\t") for line in open(path, encoding="ascii") if not line.startswith("#")]
    values = [[int(v) for v in r[1:]] for r in rows[1:]]
    return [[values[r][i] for r in range(len(values))] for i in range(len(values[0]))]


def read_terms(path):
    terms = {}
    for line in open(path, encoding="ascii"):
        if not line.startswith("#"):
            p, c1, q, c2, w = line.rstrip("\n").split("\t")
            terms[(int(p), c1, 0 if q == "-" else int(q), c2)] = float(w)
    return terms

# ---------------------------------------------------------------- scorer of zarup1


def zarup1_scores(text, length, intercept, features):
    """zarup1's score of every window without an n, both strands, the better one per position."""
    valid = Sequence(text, length).valid
    best = None
    for strand, letters in enumerate((text, T.reverse_complement(text))):
        n = len(letters) - length + 1
        occurrences = {}
        for i in range(len(letters) - 1):
            pair = letters[i:i + 2]
            if pair[0] in CODE and pair[1] in CODE:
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
        best = scores if best is None else list(map(max, best, scores))
    return [best[k] for k in valid]


def zarup1_window_scores(windows, length, intercept, features):
    text = ("N" * length).join(windows)
    scores = dict(zip(Sequence(text, length).valid, zarup1_scores(text, length, intercept, features)))
    return [scores[k * 2 * length] for k in range(len(windows))]

# ---------------------------------------------------------------- figures


def auc(positives, negatives):
    ranked = sorted([(s, 1) for s in positives] + [(s, 0) for s in negatives])
    rank_sum, i = 0.0, 0
    while i < len(ranked):
        j = i
        while j < len(ranked) and ranked[j][0] == ranked[i][0]:
            j += 1
        mean_rank = (i + j + 1) / 2.0
        rank_sum += mean_rank * sum(1 for k in range(i, j) if ranked[k][1])
        i = j
    n_pos, n_neg = len(positives), len(negatives)
    return (rank_sum - n_pos * (n_pos + 1) / 2.0) / (n_pos * n_neg)


def threshold(background):
    """The score that at most one background window in 10 kb exceeds."""
    allowed = len(background) // 10000
    ranked = sorted(background, reverse=True)
    return ranked[allowed] if allowed < len(ranked) else -math.inf


def figures(held_out, background_by_fold):
    """Pooled AUC and sensitivity over the folds: each fold's sites against that fold's background."""
    aucs, hits, total, weights = 0.0, 0, 0, 0
    for positives, background in zip(held_out, background_by_fold):
        if not positives:
            continue
        aucs += auc(positives, background) * len(positives)
        weights += len(positives)
        cut = threshold(background)
        hits += sum(1 for s in positives if s > cut)
        total += len(positives)
    return aucs / weights, hits / total


DATA = None


def load():
    global DATA
    DATA = T.Data()


def measure_site_type(t):
    lengths = site_type_lengths()
    factor = T.SITE_TYPE_FACTORS[t]
    windows = DATA.site_type_windows(t, lengths[t])
    backgrounds = T.background_frequencies(DATA.train_background(factor))
    test = DATA.test_background(factor)
    sequence = Sequence(test, lengths[t])
    held = {"vxm_cons": [], "vx_cons": []}
    bgs = {"vxm_cons": [], "vx_cons": []}
    factor_sites = T.Factor(windows, FOLDS)
    for k in range(FOLDS):
        train, tests = factor_sites.fold(k)
        engines = trained_site_type(t, train, backgrounds)
        for engine, models in engines.items():
            held[engine].append(window_scores(tests, models) if tests else [])
            bgs[engine].append(site_scores(sequence, models))
    full = trained_site_type(t, windows, backgrounds)
    rows = []
    for engine in ("vxm_cons", "vx_cons"):
        a, sens = figures(held[engine], bgs[engine])
        cut = threshold(site_scores(sequence, full[engine]))
        rows.append((engine, f"type {t}", factor, len(windows), a, sens, cut, len(sequence.valid)))
    return rows


def site_type_lengths():
    lengths = {}
    for line in open(os.path.join(T.HERE, "site_types.tsv"), encoding="ascii"):
        if not line.startswith("#"):
            cells = line.split("\t")
            lengths[int(cells[0])] = int(cells[1])
    return lengths


def measure_key(key):
    model = next(m for m in T.read_zarup1_models() if m["key"] == key)
    source = T.ZARUP1_SOURCES[key]
    length, intercept = model["window"], model["intercept"]
    given_in_full = len(model["given"]) == model["features"]
    if source[0] == "regulondb":
        test = DATA.test_background(source[1])
    else:
        positives = DATA.zarup1_positives(model)
        test = "".join(T.shuffled_windows(positives, 100000 // length + 1, T.Rng("evaluation " + key)))
    background = zarup1_scores(test, length, intercept, model["given"]) if given_in_full else None
    if given_in_full:
        # Not trained here: every site is held out. A site scores with its best placement within the
        # alignment's reach of its centre, as the trained keys' sites were placed.
        sites = DATA.ecoli_sites(source[1])
        scores = []
        for start, end in sites:
            first = (start + end - length) // 2
            text = DATA.genome[first - T.ALIGN_SLACK:first + length + T.ALIGN_SLACK]
            scores.append(max(zarup1_scores(text, length, intercept, model["given"])))
        a, sens = figures([scores], [background])
        return [("zarup1", key, f"{source[1]} (given model)", len(sites), a, sens, threshold(background),
                 len(background))]
    positives = DATA.zarup1_positives(model)
    negatives = DATA.zarup1_negatives(model, positives)
    held, bgs = [], []
    for k in range(FOLDS):
        train, tests = T.Factor(positives, FOLDS).fold(k)
        features = T.train_zarup1(train, negatives, model, model["given"])
        held.append(zarup1_window_scores(tests, length, intercept, features))
        bgs.append(zarup1_scores(test, length, intercept, features))
    a, sens = figures(held, bgs)
    features = T.train_zarup1(positives, negatives, model, model["given"])
    full = zarup1_scores(test, length, intercept, features)
    return [("zarup1", key, T.zarup1_source_text(key), len(positives), a, sens, threshold(full), len(full))]


def run(job):
    return measure_site_type(job[1]) if job[0] == "type" else measure_key(job[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()
    jobs = [("type", t) for t in sorted(T.SITE_TYPE_FACTORS)] + \
           [("key", m["key"]) for m in T.read_zarup1_models()]
    if args.jobs > 1:
        with multiprocessing.Pool(args.jobs, initializer=load) as pool:
            results = pool.map(run, jobs, chunksize=1)
    else:
        load()
        results = [run(job) for job in jobs]
    print("| engine | site type / key | factor, sites | sites | AUC | sensitivity at 1 FP / 10 kb "
          "| threshold (all sites) | background windows |")
    print("|---|---|---|---:|---:|---:|---:|---:|")
    for rows in results:
        for engine, what, factor, count, a, sens, cut, windows in rows:
            print(f"| {engine} | {what} | {factor} | {count} | {a:.3f} | {sens:.2f} | {cut:.3f} | {windows} |")


if __name__ == "__main__":
    main()
