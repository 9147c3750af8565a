#!/usr/bin/env python3
"""Trains the site-model weights of vxm_cons, vx_cons and zarup1 from the binding sites in sources/.

    train_site_models.py            writes matrix/, consensus/ and zarup1/ from given/ and sources/

The weights that are part of the engines' definition (given/) are copied unchanged; every other table
is trained here from aligned, oriented sites of one factor per site type or key (see README.md for the
assignment, the sources and their licences). Then run gen_site_models.py for the three engines.

Running the script again gives byte-identical files: every random draw comes from a seeded generator
that uses only random(), every iteration is over sorted data, and every number is written with a
fixed number of decimals.
"""

import gzip
import math
import os
import random
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "sources")
GIVEN = os.path.join(HERE, "given")
GENOME = os.path.join(HERE, "..", "..", "tests", "data", "NC_000913.fna.gz")

LETTERS = "ACGT"
COMPLEMENT = str.maketrans("ACGTN", "TGCAN")
CLASSES = {"M": "AC", "K": "GT", "R": "AG", "Y": "CT", "W": "AT", "S": "CG"}
PARTITIONS = {"MK": ("M", "K"), "RY": ("R", "Y"), "WS": ("W", "S")}
PARTITION_ORDER = ["MK", "RY", "WS"]

# The factor behind each site type of vxm_cons and vx_cons, and the factor behind each zarup1 key.
SITE_TYPE_FACTORS = {1: "ArcA", 2: "CRP", 3: "Fur", 4: "IHF", 5: "Cra", 6: "Lrp", 7: "Fis", 8: "FNR"}
ZARUP1_SOURCES = {
    "Arca": ("regulondb", "ArcA"), "Lrp": ("regulondb", "Lrp"), "Frur": ("regulondb", "Cra"),
    "Fnr": ("regulondb", "FNR"), "Narl": ("regulondb", "NarL"), "Ihf": ("regulondb", "IHF"),
    "Fis": ("regulondb", "Fis"), "Crp": ("regulondb", "CRP"),
    "E2F": ("hocomoco", "E2F1_f2"), "HNF4": ("hocomoco", "HNF4A_f1"), "IRF1": ("matrix", "MA0050.2_IRF1"),
    "ISGF3": ("hocomoco", "STAT2_f1"), "NFKB": ("hocomoco", "TF65_f2", "NFKB1_f1"),
    "PPAR": ("hocomoco", "PPARG_f1"), "SF1": ("matrix", "MA1540.2_NR5A1"),
    "SREBP": ("hocomoco", "SRBP2_f1"), "STAT1": ("hocomoco", "STAT1_f2"),
}
# Models whose weights the engines' definition gives in full keep its offsets and divisors.
GIVEN_MATRIX_MODELS = {(1, 1), (1, 2), (1, 5), (1, 8), (5, 1)}
GIVEN_CONSENSUS_MODELS = {(1, 1), (2, 1)}
SIGNED_TABLES = {2, 3, 8}
ZERO_POSITION_TYPES = {5, 6, 7, 8}
# Share of the positions (by information) that a matrix of site types 5 to 8 keeps.
KEPT_SHARE = 0.6
SAMPLED_SITES = 600
MAX_POSITIVES = 1000
NEGATIVE_WINDOWS = 3000
RIDGE = 0.1
ALIGN_SLACK = 3


def reverse_complement(text):
    return text.translate(COMPLEMENT)[::-1]


def fixed(value, digits):
    text = f"{value:.{digits}f}"
    return text[1:] if text.startswith("-") and float(text) == 0 else text


class Rng:
    """Seeded draws through random() only, whose sequence Python keeps stable."""

    def __init__(self, seed):
        self.random = random.Random(seed).random

    def below(self, n):
        return min(int(self.random() * n), n - 1)

    def letter(self, freqs=(0.25, 0.25, 0.25, 0.25)):
        r, total = self.random(), 0.0
        for letter, f in zip(LETTERS, freqs):
            total += f
            if r < total:
                return letter
        return LETTERS[-1]

    def shuffled(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items

# ---------------------------------------------------------------- reading the sources


def read_genome():
    with gzip.open(GENOME, "rt", encoding="ascii") as f:
        return "".join(line.strip() for line in f if not line.startswith(">")).upper()


def read_fasta_gz(path):
    records, name, parts = [], None, []
    with gzip.open(path, "rt", encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if line.startswith(">"):
                if name is not None:
                    records.append((name, "".join(parts).upper()))
                name, parts = line[1:], []
            else:
                parts.append(line)
    if name is not None:
        records.append((name, "".join(parts).upper()))
    return records


def read_pfm(path):
    rows = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            if "[" in line:
                letter, values = line.split("[")
                rows[letter.strip()] = [float(v) for v in values.strip(" ]\n").split()]
    columns = []
    for i in range(len(rows["A"])):
        counts = [rows[b][i] for b in LETTERS]
        total = sum(counts)
        columns.append([(c + 0.25) / (total + 1.0) for c in counts])
    return columns


def regulondb_sites(factor, genome):
    """Experimentally supported sites of a factor as genome intervals (start, end), sorted, distinct."""
    path = os.path.join(SOURCES, "regulondb", f"ecoli_{factor}.tsv")
    sites = set()
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            flanked, evidence = cells[5].upper(), cells[8]
            if "EXP-" not in evidence:
                continue
            where = genome.find(flanked)
            if where < 0:
                where = genome.find(reverse_complement(flanked))
            if where < 0:
                continue
            sites.add((where + 10, where + len(flanked) - 10))
    return sorted(sites)


def hocomoco_words(name):
    words, seen = [], set()
    with open(os.path.join(SOURCES, "hocomoco_v9", f"{name}_alignment.txt"), encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            word = line.split()[0].upper()
            if "X" in word or word in seen or any(c not in LETTERS for c in word):
                continue
            seen.add(word)
            words.append(word)
    return words


def background_halves():
    """Intergenic regions of E. coli: odd-numbered ones for training, even-numbered ones for measuring."""
    records = read_fasta_gz(os.path.join(SOURCES, "ecoli_K12_intergenic_NC_000913.2.fa.gz"))
    return [seq for i, (_, seq) in enumerate(records) if i % 2 == 1], \
           [seq for i, (_, seq) in enumerate(records) if i % 2 == 0]


def masked(regions, sites, genome):
    """Joins the regions with N between them, the factor's known sites replaced by N."""
    text = ("N" * 40).join(regions)
    for start, end in sites:
        core = genome[start:end]
        for word in (core, reverse_complement(core)):
            text = text.replace(word, "N" * len(word))
    return text

# ---------------------------------------------------------------- aligning sites


def information(column):
    return 2.0 + sum(f * math.log2(f) for f in column if f > 0)


def correlation_offset(query, pfm):
    """Best (correlation, orientation, offset) of the pfm against the non-zero columns of query."""
    best = None
    for orientation, matrix in (("+", pfm), ("-", [c[::-1] for c in pfm[::-1]])):
        for offset in range(-len(query) + 4, len(matrix) - 3):
            xs, ys = [], []
            for i, column in enumerate(query):
                j = offset + i
                if column is None or not 0 <= j < len(matrix):
                    continue
                xs.extend(v - 0.25 for v in column)
                ys.extend(v - 0.25 for v in matrix[j])
            if len(xs) < 16:
                continue
            mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
            sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
            sx = math.sqrt(sum((x - mx) ** 2 for x in xs))
            sy = math.sqrt(sum((y - my) ** 2 for y in ys))
            known = sum(1 for c in query if c is not None)
            r = sxy / (sx * sy) * min(1.0, len(xs) / 4 / known) if sx * sy else 0.0
            if best is None or r > best[0] + 1e-12:
                best = (r, orientation, offset)
    return best


def placed_seed(pfm, window, orientation, offset):
    """Log-odds of the pfm placed in a window: position i reads pfm column i + offset."""
    matrix = pfm if orientation == "+" else [c[::-1] for c in pfm[::-1]]
    seed = []
    for i in range(window):
        j = i + offset
        column = matrix[j] if 0 <= j < len(matrix) else [0.25] * 4
        seed.append({b: math.log(f / 0.25) for b, f in zip(LETTERS, column)})
    return seed


def align_sites(genome, sites, seed):
    """One oriented window per site: the best-scoring placement of the seed near the site's centre."""
    window = len(seed)
    windows = []
    for start, end in sites:
        centre2 = start + end  # twice the centre, to stay in integers
        best = None
        for shift in range(-ALIGN_SLACK, ALIGN_SLACK + 1):
            first = (centre2 - window) // 2 + shift
            text = genome[first:first + window]
            if len(text) != window or any(c not in LETTERS for c in text):
                continue
            for strand, oriented in (("+", text), ("-", reverse_complement(text))):
                score = sum(seed[i][c] for i, c in enumerate(oriented))
                key = (score, -abs(shift), strand == "+")
                if best is None or key > best[0]:
                    best = (key, oriented)
        if best is not None:
            windows.append(best[1])
    return windows


def given_seed(table, window):
    """Seed from a given frequency table (thousandths); unknown and zero positions read as uniform."""
    seed = []
    for i in range(window):
        column = table.get(i + 1)
        if column is None or sum(max(v, 0) for v in column) == 0:
            seed.append({b: 0.0 for b in LETTERS})
            continue
        positive = [max(v, 0) + 10 for v in column]
        total = sum(positive)
        seed.append({b: math.log(v / total / 0.25) for b, v in zip(LETTERS, positive)})
    return seed


def read_given_table(path):
    rows = [line.rstrip("\n").split("\t") for line in open(path, encoding="ascii") if not line.startswith("#")]
    positions = [int(p) for p in rows[0][1:]]
    values = {r[0]: [int(v) for v in r[1:]] for r in rows[1:]}
    return {p: [values[b][k] for b in LETTERS] for k, p in enumerate(positions)} if "A" in values else None


def site_type_seed(t, window, factor):
    pfm = read_pfm(os.path.join(SOURCES, "pfm", f"{factor}.jaspar"))
    given = os.path.join(GIVEN, "matrix", "weights", f"type{t}_nucleotide1.tsv")
    if os.path.exists(given):
        table = read_given_table(given)
        if len(table) == window:
            return given_seed(table, window), None
        query = [None] * window
        for p, column in table.items():
            positive = [max(v, 0) + 10 for v in column]
            query[p - 1] = [v / sum(positive) for v in positive]
        r, orientation, offset = correlation_offset(query, pfm)
        return placed_seed(pfm, window, orientation, offset), (r, orientation, offset)
    return placed_seed(pfm, window, "+", (len(pfm) - window) // 2), None


class Factor:
    """The sites of one factor: oriented windows of one length, folds for cross-validation."""

    def __init__(self, windows, folds=5):
        self.windows = windows
        self.folds = folds

    def fold(self, k):
        train = [w for i, w in enumerate(self.windows) if i % self.folds != k]
        test = [w for i, w in enumerate(self.windows) if i % self.folds == k]
        return train, test

# ---------------------------------------------------------------- weight matrices


def matrix_row_names(kind, partition):
    if kind == "nucleotide":
        return list(LETTERS)
    first, second = PARTITIONS[partition]
    if kind == "class":
        return [first, second]
    return [first + first, first + second, second + first, second + second]


def row_of(kind, partition, window, i):
    """Row index of the term at position i (0-based) of an oriented window, or None."""
    if kind == "nucleotide":
        return LETTERS.find(window[i]) if window[i] in LETTERS else None
    first = CLASSES[PARTITIONS[partition][0]]
    a = window[i]
    if a not in LETTERS:
        return None
    ca = 0 if a in first else 1
    if kind == "class":
        return ca
    b = window[i + (1 if kind == "adjacent" else 2)]
    if b not in LETTERS:
        return None
    return 2 * ca + (0 if b in first else 1)


def matrix_positions(kind, window):
    return window - {"nucleotide": 0, "class": 0, "adjacent": 1, "gapped": 2}[kind]


def matrix_counts(windows, kind, partition, length):
    rows = len(matrix_row_names(kind, partition))
    counts = [[0] * rows for _ in range(matrix_positions(kind, length))]
    for w in windows:
        for i in range(len(counts)):
            r = row_of(kind, partition, w, i)
            if r is not None:
                counts[i][r] += 1
    return counts


def frequencies(column, n):
    return [(c + 1.0 / len(column)) / (n + 1.0) for c in column]


def thousandths(freqs):
    """Integers adding up to exactly 1000 (largest remainders, then row order)."""
    raw = [f * 1000 for f in freqs]
    values = [int(math.floor(v)) for v in raw]
    order = sorted(range(len(raw)), key=lambda r: (-(raw[r] - values[r]), r))
    for r in order[:1000 - sum(values)]:
        values[r] += 1
    return values


def signed_entries(freqs):
    """A signed column: frequency stretched by the column's information, absent letters a little below 0."""
    gain = 1.0 + 0.1 * information(freqs)
    return [max(-92, min(1218, int(round(1000 * (f * gain - 0.09 * (1 - f)))))) for f in freqs]


def kept_positions(counts, n, t):
    positions = list(range(len(counts)))
    if t not in ZERO_POSITION_TYPES:
        return set(positions)
    rows = len(counts[0])
    bits = {i: math.log2(rows) + sum(f * math.log2(f) for f in frequencies(counts[i], n)) for i in positions}
    ranked = sorted(positions, key=lambda i: (-bits[i], i))
    return set(ranked[:int(math.ceil(KEPT_SHARE * len(positions)))])


def matrix_table(counts, n, spec, kept, given):
    """Float weights (frequencies) per position and row; given entries (thousandths) stay as they are."""
    table = []
    for i, column in enumerate(counts):
        if given and (i + 1) in given:
            table.append([v / 1000.0 for v in given[i + 1]])
        elif i not in kept:
            table.append([0.0] * len(column))
        elif spec["signed"]:
            table.append([v / 1000.0 for v in signed_entries(frequencies(column, n))])
        else:
            table.append(frequencies(column, n))
    return table


def matrix_integers(counts, n, spec, kept, given):
    table = []
    for i, column in enumerate(counts):
        if given and (i + 1) in given:
            table.append(list(given[i + 1]))
        elif i not in kept:
            table.append([0] * len(column))
        elif spec["signed"]:
            table.append(signed_entries(frequencies(column, n)))
        else:
            table.append(thousandths(frequencies(column, n)))
    return table


def matrix_sum(table, spec, window):
    total = 0.0
    for i, column in enumerate(table):
        r = row_of(spec["kind"], spec["partition"], window, i)
        if r is not None:
            total += column[r]
    return total


def spread(values):
    mean = sum(values) / len(values)
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1))
    return mean, max(sd, 0.001)


def train_matrix(windows, spec, t):
    """Integer table (rows x positions), offset and divisor (leave-one-out mean and spread of the sum)."""
    length = len(windows[0])
    counts = matrix_counts(windows, spec["kind"], spec["partition"], length)
    n = len(windows)
    kept = kept_positions(counts, n, t)
    given = spec.get("given_partial")
    integers = matrix_integers(counts, n, spec, kept, given)
    sums = []
    for w in windows:
        own = matrix_counts([w], spec["kind"], spec["partition"], length)
        rest = [[a - b for a, b in zip(ca, cb)] for ca, cb in zip(counts, own)]
        sums.append(matrix_sum(matrix_table(rest, n - 1, spec, kept, given), spec, w))
    offset, divisor = spread(sums)
    return integers, offset, divisor


def read_matrix_specs():
    specs = {}
    for line in open(os.path.join(GIVEN, "matrix", "models.tsv"), encoding="ascii"):
        if line.startswith("#"):
            continue
        t, order, kind, partition, offset, divisor = line.rstrip("\n").split("\t")
        t, order = int(t), int(order)
        ordinal = sum(1 for s in specs.get(t, []) if s["kind"] == "nucleotide") + 1 if kind == "nucleotide" else 0
        name = f"type{t}_nucleotide{ordinal}.tsv" if kind == "nucleotide" else f"type{t}_{kind}_{partition}.tsv"
        specs.setdefault(t, []).append({"type": t, "order": order, "kind": kind, "partition": partition,
                                        "offset": offset, "divisor": divisor, "file": name,
                                        "signed": kind == "nucleotide" and ordinal == 1 and t in SIGNED_TABLES})
    for t, listed in specs.items():
        for s in listed:
            path = os.path.join(GIVEN, "matrix", "weights", s["file"])
            s["given"] = (t, s["order"]) in GIVEN_MATRIX_MODELS
            if os.path.exists(path) and not s["given"]:
                s["given_partial"] = read_given_table(path)
    return specs


def matrix_file_text(spec, integers, length):
    rows = matrix_row_names(spec["kind"], spec["partition"])
    positions = matrix_positions(spec["kind"], length)
    label = f"nucleotide matrix {spec['file'][-5]}" if spec["kind"] == "nucleotide" else \
        f"{spec['kind']} matrix {spec['partition']}"
    lines = [f"# Site type {spec['type']} (window {length}), {label}: trained on "
             f"{SITE_TYPE_FACTORS[spec['type']]} sites by train_site_models.py.",
             "row\t" + "\t".join(str(p) for p in range(1, positions + 1))]
    for r, name in enumerate(rows):
        lines.append(name + "\t" + "\t".join(str(integers[i][r]) for i in range(positions)))
    return "\n".join(lines) + "\n"

# ---------------------------------------------------------------- consensus models


def class_letters(cls):
    return cls if cls in LETTERS else CLASSES[cls]


def background_frequencies(text):
    """Letter frequencies and pair frequencies at distances 1 and 2 of both strands of the background."""
    both = text + "N" + reverse_complement(text)
    single = {b: both.count(b) for b in LETTERS}
    total = sum(single.values())
    freqs = {b: single[b] / total for b in LETTERS}
    pairs = {}
    for d in (1, 2):
        counts = {}
        for i in range(len(both) - d):
            key = both[i] + both[i + d]
            counts[key] = counts.get(key, 0) + 1
        good = {k: v for k, v in counts.items() if k[0] in LETTERS and k[1] in LETTERS}
        n = sum(good.values())
        pairs[d] = {k: good.get(k, 0) / n for k in (a + b for a in LETTERS for b in LETTERS)}
    return freqs, pairs


def candidate_terms(kind, first, last):
    terms = []
    for p in range(first, last + 1):
        if kind in ("nucleotide", "mixed"):
            terms.extend((p, c, 0, "-") for c in LETTERS)
        if kind in ("class", "mixed"):
            terms.extend((p, c, 0, "-") for part in PARTITION_ORDER for c in PARTITIONS[part])
        if kind in ("adjacent", "gapped"):
            q = p + (1 if kind == "adjacent" else 2)
            if q <= last:
                terms.extend((p, c1, q, c2) for part in PARTITION_ORDER
                             for c1 in PARTITIONS[part] for c2 in PARTITIONS[part])
    return terms


def term_background(term, bg):
    freqs, pairs = bg
    p, c1, q, c2 = term
    if not q:
        return sum(freqs[b] for b in class_letters(c1))
    return sum(pairs[q - p][a + b] for a in class_letters(c1) for b in class_letters(c2))


def term_matches(term, window):
    p, c1, q, c2 = term
    if window[p - 1] not in class_letters(c1):
        return False
    return not q or window[q - 1] in class_letters(c2)


def term_sort_key(term):
    p, c1, q, c2 = term
    order = "ACGTMKRYWS"
    return (p, q, order.index(c1), order.index(c2) if q else 0)


def select_terms(spec, counts, n, bg_of, fixed_terms):
    """The model's terms: the fixed ones, then the candidates with the largest |frequency - background|,
    making sure that some term reads the first and some the last position of the model's range."""
    weights = {}
    for term, count in counts.items():
        b = bg_of[term]
        w = round((count + b) / (n + 1.0) - b, 3)
        if abs(w) >= 0.001 and (spec["weights"] == "both" or w > 0):
            weights[term] = w
    chosen = dict(fixed_terms)
    blocked = spec["blocked"]

    def free(term):
        return term not in chosen and (term[0], term[2]) not in blocked and term[0] not in spec["blocked_single"]

    ranked = sorted((t for t in weights if free(t)), key=lambda t: (-abs(weights[t]), term_sort_key(t)))

    def reads(term):
        return {term[0], term[2]} - {0}

    for edge in (spec["first"], spec["last"]):
        if any(edge in reads(t) for t in chosen):
            continue
        touching = [t for t in ranked if edge in reads(t) and t not in chosen]
        if touching:
            chosen[touching[0]] = weights[touching[0]]
            continue
        # No candidate at the edge has a usable weight: take the one that leans most towards the sites.
        touching = [t for t in sorted(counts, key=term_sort_key) if free(t) and edge in reads(t)]
        best = max(touching, key=lambda t: (counts[t] / n - bg_of[t], [-k for k in term_sort_key(t)]))
        chosen[best] = 0.001
    for term in ranked:
        if len(chosen) >= spec["terms"]:
            break
        if term not in chosen:
            chosen[term] = weights[term]
    if len(chosen) != spec["terms"]:
        raise SystemExit(f"site type {spec['type']} model {spec['model']}: only {len(chosen)} terms")
    return chosen


def train_consensus(windows, spec, bg):
    candidates = candidate_terms(spec["kind"], spec["first"], spec["last"])
    bg_of = {t: term_background(t, bg) for t in candidates}
    matches = [[t for t in candidates if term_matches(t, w)] for w in windows]
    counts = {t: 0 for t in candidates}
    for m in matches:
        for t in m:
            counts[t] += 1
    n = len(windows)
    chosen = select_terms(spec, counts, n, bg_of, spec["fixed"])
    sums = []
    for w, m in zip(windows, matches):
        rest = dict(counts)
        for t in m:
            rest[t] -= 1
        loo = select_terms(spec, rest, n - 1, bg_of, spec["fixed"])
        sums.append(sum(weight for t, weight in loo.items() if term_matches(t, w)))
    offset, divisor = spread(sums)
    return chosen, offset, divisor


def read_consensus_specs():
    specs = {}
    for line in open(os.path.join(GIVEN, "consensus", "models.tsv"), encoding="ascii"):
        if line.startswith("#"):
            continue
        cells = line.rstrip("\n").split("\t")
        t, model = int(cells[0]), int(cells[1])
        spec = {"type": t, "model": model, "kind": cells[2], "terms": int(cells[3]), "first": int(cells[4]),
                "last": int(cells[5]), "offset": cells[6], "divisor": cells[7], "weights": cells[8],
                "given": (t, model) in GIVEN_CONSENSUS_MODELS, "fixed": {}, "blocked": set(),
                "blocked_single": set()}
        path = os.path.join(GIVEN, "consensus", "terms", f"type{t}_model{model}.tsv")
        if os.path.exists(path) and not spec["given"]:
            for row in open(path, encoding="ascii"):
                if row.startswith("#"):
                    continue
                p, c1, q, c2, w = row.rstrip("\n").split("\t")
                term = (int(p), c1, 0 if q == "-" else int(q), c2)
                spec["fixed"][term] = float(w)
                if term[2]:
                    spec["blocked"].add((term[0], term[2]))
                else:
                    spec["blocked_single"].add(term[0])
        specs.setdefault(t, []).append(spec)
    return specs


def consensus_file_text(spec, chosen, length):
    lines = [f"# Site type {spec['type']} (window {length}), model {spec['model']} ({spec['kind']}): trained on "
             f"{SITE_TYPE_FACTORS[spec['type']]} sites by train_site_models.py.",
             "# position\tclass\tposition2\tclass2\tweight"]
    for term in sorted(chosen, key=term_sort_key):
        p, c1, q, c2 = term
        lines.append(f"{p}\t{c1}\t{q if q else '-'}\t{c2 if q else '-'}\t{chosen[term]:+.3f}")
    return "\n".join(lines) + "\n"

# ---------------------------------------------------------------- zarup1 models

ZARUP1_CODE = {"A": 0, "T": 1, "G": 2, "C": 3}
ZARUP1_LETTER = "atgc"
REGION_LENGTHS = (1, 2, 3, 4, 5, 6, 8)


def popcount(x):
    return bin(x).count("1")


def presence_bits(windows, length):
    """bits[code][position]: bit j set when window j has that dinucleotide at that position."""
    bits = [[0] * (length - 1) for _ in range(16)]
    for j, w in enumerate(windows):
        flag = 1 << j
        for p in range(length - 1):
            bits[ZARUP1_CODE[w[p]] * 4 + ZARUP1_CODE[w[p + 1]]][p] |= flag
    return bits


def region_bits(bits, code, start, end):
    value = 0
    for p in range(start, end + 1):
        value |= bits[code][p]
    return value


def solve(matrix, vector):
    """Cholesky solution of a symmetric positive definite system."""
    n = len(vector)
    low = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1):
            s = matrix[i][j] - sum(low[i][k] * low[j][k] for k in range(j))
            low[i][j] = math.sqrt(s) if i == j else s / low[j][j]
    y = [0.0] * n
    for i in range(n):
        y[i] = (vector[i] - sum(low[i][k] * y[k] for k in range(i))) / low[i][i]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (y[i] - sum(low[k][i] * x[k] for k in range(i + 1, n))) / low[i][i]
    return x


def train_zarup1(positives, negatives, model, given_features):
    """Features (code, start, end) -> weight, chosen by how much more often their dinucleotide occurs in
    the region on sites than on background, and weighted by ridge regression towards S = 1 on sites and
    S = 0 on background (classes weighted equally), the intercept and the given features held fixed."""
    length = model["window"]
    pos_bits, neg_bits = presence_bits(positives, length), presence_bits(negatives, length)
    n_pos, n_neg = len(positives), len(negatives)
    taken = {(f[0], f[1]) for f in given_features}
    candidates = []
    for code in range(16):
        for start in range(length - 1):
            for size in REGION_LENGTHS:
                end = start + size - 1
                if end > length - 2:
                    break
                p = region_bits(pos_bits, code, start, end)
                q = region_bits(neg_bits, code, start, end)
                gap = popcount(p) / n_pos - popcount(q) / n_neg
                candidates.append((-abs(gap), code, start, end, p, q))
    candidates.sort(key=lambda c: c[:4])
    chosen = []
    covered = {(code, p) for code, start, end, _ in given_features for p in range(start, end + 1)}
    # A region that overlaps another of the same dinucleotide mostly repeats what that one says: such
    # regions come in only when the model has more features than there are separate regions.
    for separate in (True, False):
        for _, code, start, end, p, q in candidates:
            if len(chosen) + len(given_features) >= model["features"]:
                break
            if (code, start) in taken or separate and any((code, x) in covered for x in range(start, end + 1)):
                continue
            taken.add((code, start))
            covered.update((code, x) for x in range(start, end + 1))
            chosen.append((code, start, end, p, q))
    fixed_pos = [0.0] * n_pos
    fixed_neg = [0.0] * n_neg
    for code, start, end, weight in given_features:
        p = region_bits(pos_bits, code, start, end)
        q = region_bits(neg_bits, code, start, end)
        share = weight / (end - start + 1)
        for j in range(n_pos):
            if p >> j & 1:
                fixed_pos[j] += share
        for j in range(n_neg):
            if q >> j & 1:
                fixed_neg[j] += share
    intercept = float(model["intercept"])
    wp, wn = 0.5 / n_pos, 0.5 / n_neg
    k = len(chosen)
    gram = [[0.0] * k for _ in range(k)]
    rhs = [0.0] * k
    for a in range(k):
        pa, qa = chosen[a][3], chosen[a][4]
        for b in range(a + 1):
            value = wp * popcount(pa & chosen[b][3]) + wn * popcount(qa & chosen[b][4])
            gram[a][b] = gram[b][a] = value
        gram[a][a] += RIDGE
        rhs[a] = wp * sum(1.0 - intercept - fixed_pos[j] for j in range(n_pos) if pa >> j & 1) + \
            wn * sum(0.0 - intercept - fixed_neg[j] for j in range(n_neg) if qa >> j & 1)
    beta = solve(gram, rhs)
    features = {(code, start): (end, float(fixed(w, 6))) for code, start, end, w in given_features}
    for (code, start, end, _, _), b in zip(chosen, beta):
        features[(code, start)] = (end, float(fixed(b * (end - start + 1), 6)))
    return [(code, start, features[(code, start)][0], features[(code, start)][1]) for code, start in sorted(features)]


def read_zarup1_models():
    models = []
    for line in open(os.path.join(GIVEN, "zarup1", "models.tsv"), encoding="ascii"):
        if line.startswith("#"):
            continue
        key, name, window, features, intercept = line.rstrip("\n").split("\t")
        given = []
        path = os.path.join(GIVEN, "zarup1", "features", f"{key}.tsv")
        if os.path.exists(path):
            for row in open(path, encoding="ascii"):
                if not row.startswith("#"):
                    cells = row.rstrip("\n").split("\t")
                    given.append((int(cells[1]), int(cells[2]), int(cells[3]), float(cells[4])))
        models.append({"key": key, "name": name, "window": int(window), "features": int(features),
                       "intercept": intercept, "given": given})
    return models


def zarup1_file_text(model, features, source):
    lines = [f"# Model \"{model['key']}\" (window {model['window']}): trained on {source} by train_site_models.py.",
             "# dinucleotide\tcode\tregion_start\tregion_end\tweight"]
    for code, start, end, weight in features:
        letters = ZARUP1_LETTER[code // 4] + ZARUP1_LETTER[code % 4]
        lines.append(f"{letters}\t{code}\t{start}\t{end}\t{fixed(weight, 6)}")
    return "\n".join(lines) + "\n"


def centred(word, length, rng):
    """The word in the middle of a window of random letters."""
    left = (length - len(word)) // 2
    return "".join(rng.letter() for _ in range(left)) + word + \
        "".join(rng.letter() for _ in range(length - len(word) - left))


def shuffled_windows(windows, count, rng):
    return ["".join(rng.shuffled(windows[rng.below(len(windows))])) for _ in range(count)]


def background_windows(text, length, count):
    """Evenly spread windows of the background (both strands) that hold only A, C, G and T."""
    step = max(1, (len(text) - length) // count)
    windows = []
    for i in range(0, len(text) - length + 1, step):
        w = text[i:i + length]
        if all(c in LETTERS for c in w):
            windows.append(w if (i // step) % 2 == 0 else reverse_complement(w))
    return windows


class Data:
    """Everything read from the sources, prepared once."""

    def __init__(self):
        self.genome = read_genome()
        self.train_regions, self.test_regions = background_halves()
        self.sites = {}

    def ecoli_sites(self, factor):
        if factor not in self.sites:
            self.sites[factor] = regulondb_sites(factor, self.genome)
        return self.sites[factor]

    def train_background(self, factor):
        return masked(self.train_regions, self.ecoli_sites(factor), self.genome)

    def test_background(self, factor, letters=100000):
        regions, total = [], 0
        for r in self.test_regions:
            if total >= letters:
                break
            regions.append(r)
            total += len(r)
        return masked(regions, self.ecoli_sites(factor), self.genome)

    def site_type_windows(self, t, window):
        factor = SITE_TYPE_FACTORS[t]
        seed, _ = site_type_seed(t, window, factor)
        return align_sites(self.genome, self.ecoli_sites(factor), seed)

    def zarup1_positives(self, model):
        source = ZARUP1_SOURCES[model["key"]]
        length = model["window"]
        rng = Rng("positives " + model["key"])
        if source[0] == "regulondb":
            pfm = read_pfm(os.path.join(SOURCES, "pfm", f"{source[1]}.jaspar"))
            seed = placed_seed(pfm, length, "+", (len(pfm) - length) // 2)
            return align_sites(self.genome, self.ecoli_sites(source[1]), seed)
        if source[0] == "hocomoco":
            words = [w for name in source[1:] for w in hocomoco_words(name)]
            if len(words) > MAX_POSITIVES:
                words = rng.shuffled(words)[:MAX_POSITIVES]
            return [centred(w, length, rng) for w in words]
        pfm = read_pfm(os.path.join(SOURCES, "pfm", f"{source[1]}.jaspar"))
        return [centred("".join(rng.letter(column) for column in pfm), length, rng)
                for _ in range(SAMPLED_SITES)]

    def zarup1_negatives(self, model, positives):
        source = ZARUP1_SOURCES[model["key"]]
        if source[0] == "regulondb":
            return background_windows(self.train_background(source[1]), model["window"], NEGATIVE_WINDOWS)
        return shuffled_windows(positives, NEGATIVE_WINDOWS, Rng("negatives " + model["key"]))


def zarup1_source_text(key):
    source = ZARUP1_SOURCES[key]
    if source[0] == "regulondb":
        return f"RegulonDB {source[1]} sites"
    if source[0] == "hocomoco":
        return "HOCOMOCO v9 " + " and ".join(source[1:]) + " words"
    return f"sequences sampled from JASPAR {source[1]}"

# ---------------------------------------------------------------- writing the data files


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def header_lines(path):
    return [line for line in open(path, encoding="ascii") if line.startswith("#")]


def site_type_windows_all(data):
    lengths = {}
    for line in open(os.path.join(HERE, "site_types.tsv"), encoding="ascii"):
        if not line.startswith("#"):
            cells = line.split("\t")
            lengths[int(cells[0])] = int(cells[1])
    return lengths, {t: data.site_type_windows(t, lengths[t]) for t in sorted(lengths)}


def train_all_matrix(lengths, windows):
    specs = read_matrix_specs()
    rows, files = [], {}
    for t in sorted(specs):
        for s in specs[t]:
            if s["given"]:
                offset, divisor = s["offset"], s["divisor"]
                files[s["file"]] = open(os.path.join(GIVEN, "matrix", "weights", s["file"]), encoding="ascii").read()
            else:
                integers, off, div = train_matrix(windows[t], s, t)
                offset, divisor = fixed(off, 3), fixed(div, 3)
                files[s["file"]] = matrix_file_text(s, integers, lengths[t])
            rows.append(f"{t}\t{s['order']}\t{s['kind']}\t{s['partition']}\t{offset}\t{divisor}\n")
    return rows, files


def train_all_consensus(lengths, windows, backgrounds):
    specs = read_consensus_specs()
    rows, files = [], {}
    for t in sorted(specs):
        for s in specs[t]:
            name = f"type{t}_model{s['model']}.tsv"
            if s["given"]:
                offset, divisor = s["offset"], s["divisor"]
                files[name] = open(os.path.join(GIVEN, "consensus", "terms", name), encoding="ascii").read()
            else:
                chosen, off, div = train_consensus(windows[t], s, backgrounds[t])
                offset, divisor = fixed(off, 3), fixed(div, 3)
                files[name] = consensus_file_text(s, chosen, lengths[t])
            rows.append(f"{t}\t{s['model']}\t{s['kind']}\t{s['terms']}\t{s['first']}\t{s['last']}\t"
                        f"{offset}\t{divisor}\t{s['weights']}\n")
    return rows, files


def main():
    data = Data()
    lengths, windows = site_type_windows_all(data)
    backgrounds = {t: background_frequencies(data.train_background(SITE_TYPE_FACTORS[t])) for t in lengths}

    rows, files = train_all_matrix(lengths, windows)
    shutil.rmtree(os.path.join(HERE, "matrix"), ignore_errors=True)
    write(os.path.join(HERE, "matrix", "models.tsv"),
          "".join(header_lines(os.path.join(GIVEN, "matrix", "models.tsv"))) + "".join(rows))
    for name in sorted(files):
        write(os.path.join(HERE, "matrix", "weights", name), files[name])

    rows, files = train_all_consensus(lengths, windows, backgrounds)
    shutil.rmtree(os.path.join(HERE, "consensus"), ignore_errors=True)
    write(os.path.join(HERE, "consensus", "models.tsv"),
          "".join(header_lines(os.path.join(GIVEN, "consensus", "models.tsv"))) + "".join(rows))
    for name in sorted(files):
        write(os.path.join(HERE, "consensus", "terms", name), files[name])

    shutil.rmtree(os.path.join(HERE, "zarup1"), ignore_errors=True)
    write(os.path.join(HERE, "zarup1", "models.tsv"),
          open(os.path.join(GIVEN, "zarup1", "models.tsv"), encoding="ascii").read())
    for model in read_zarup1_models():
        target = os.path.join(HERE, "zarup1", "features", f"{model['key']}.tsv")
        if len(model["given"]) == model["features"]:
            write(target, open(os.path.join(GIVEN, "zarup1", "features", f"{model['key']}.tsv"),
                               encoding="ascii").read())
            continue
        positives = data.zarup1_positives(model)
        negatives = data.zarup1_negatives(model, positives)
        features = train_zarup1(positives, negatives, model, model["given"])
        write(target, zarup1_file_text(model, features, zarup1_source_text(model["key"])))


if __name__ == "__main__":
    main()
