"""The trained site-model data: complete, within the stated invariants, the given tables unchanged."""

import os
import subprocess
import sys
import tempfile
import unittest

DATA = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "data", "sites"))
GIVEN = os.path.join(DATA, "given")


def rows(path):
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f if not line.startswith("#") and line.strip()]


def read(path):
    with open(path) as f:
        return f.read()


def matrix_table(path):
    """{position: [entries of the rows]} and the row names."""
    lines = rows(path)
    positions = [int(p) for p in lines[0][1:]]
    return {p: [int(r[1 + k]) for r in lines[1:]] for k, p in enumerate(positions)}, [r[0] for r in lines[1:]]


class SiteModelDataTest(unittest.TestCase):
    def test_every_model_is_complete(self):
        with tempfile.TemporaryDirectory() as folder:
            for model_set in ("matrix", "consensus", "zarup1"):
                run = subprocess.run([sys.executable, os.path.join(DATA, "gen_site_models.py"), model_set,
                                      os.path.join(folder, "models.inc")], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr, "", model_set)  # nothing refused

    def test_weight_matrices_keep_their_invariants(self):
        given = {(r[0], r[1]): r for r in rows(os.path.join(GIVEN, "matrix", "models.tsv"))}
        trained = rows(os.path.join(DATA, "matrix", "models.tsv"))
        self.assertEqual(len(trained), 82)
        ordinals = {}
        for t, order, kind, partition, offset, divisor in trained:
            self.assertEqual(given[(t, order)][2:4], [kind, partition])
            self.assertGreater(float(offset), 0)
            self.assertGreater(float(divisor), 0)
            if kind == "nucleotide":
                ordinals[t] = ordinals.get(t, 0) + 1
                name = f"type{t}_nucleotide{ordinals[t]}.tsv"
            else:
                name = f"type{t}_{kind}_{partition}.tsv"
            table, _ = matrix_table(os.path.join(DATA, "matrix", "weights", name))
            signed = kind == "nucleotide" and ordinals[t] == 1 and t in ("2", "3", "8")
            sums = [sum(column) for column in table.values()]
            for column in table.values():
                self.assertTrue(all(-92 <= v <= 1218 for v in column), name)
            if signed:
                self.assertTrue(any(v < 0 for column in table.values() for v in column), name)
                continue
            self.assertTrue(all(s == 0 or abs(s - 1000) <= 1 for s in sums), name)
            self.assertTrue(all(v >= 0 for column in table.values() for v in column), name)
            if int(t) <= 4:
                self.assertNotIn(0, sums, name)
            else:
                self.assertIn(0, sums, name)
                self.assertTrue(any(sums), name)

    def test_given_tables_are_unchanged(self):
        for name in ("type1_nucleotide1", "type1_class_MK", "type1_adjacent_MK", "type1_gapped_MK",
                     "type5_nucleotide1"):
            self.assertEqual(read(os.path.join(DATA, "matrix", "weights", name + ".tsv")),
                             read(os.path.join(GIVEN, "matrix", "weights", name + ".tsv")))
        known, _ = matrix_table(os.path.join(GIVEN, "matrix", "weights", "type2_nucleotide1.tsv"))
        full, _ = matrix_table(os.path.join(DATA, "matrix", "weights", "type2_nucleotide1.tsv"))
        self.assertEqual(sorted(full), list(range(1, 25)))
        self.assertEqual({p: full[p] for p in known}, known)
        matrix = {(r[0], r[1]): r[4:] for r in rows(os.path.join(DATA, "matrix", "models.tsv"))}
        for r in rows(os.path.join(GIVEN, "matrix", "models.tsv")):
            if (r[0], r[1]) in {("1", "1"), ("1", "2"), ("1", "5"), ("1", "8"), ("5", "1")}:
                self.assertEqual(matrix[(r[0], r[1])], r[4:])

        for name in ("type1_model1", "type2_model1"):
            self.assertEqual(read(os.path.join(DATA, "consensus", "terms", name + ".tsv")),
                             read(os.path.join(GIVEN, "consensus", "terms", name + ".tsv")))
        for name in ("type1_model2", "type1_model3", "type1_model4"):
            trained = {tuple(r[:4]): r[4] for r in rows(os.path.join(DATA, "consensus", "terms", name + ".tsv"))}
            for r in rows(os.path.join(GIVEN, "consensus", "terms", name + ".tsv")):
                self.assertEqual(trained.get(tuple(r[:4])), r[4], name)
        consensus = {(r[0], r[1]): r for r in rows(os.path.join(DATA, "consensus", "models.tsv"))}
        self.assertEqual(consensus[("1", "1")][6:8], ["1.534", "1.083"])
        self.assertEqual(consensus[("2", "1")][6:8], ["0.835", "0.368"])

        self.assertEqual(read(os.path.join(DATA, "zarup1", "models.tsv")), read(os.path.join(GIVEN, "zarup1", "models.tsv")))
        self.assertEqual(read(os.path.join(DATA, "zarup1", "features", "Frur.tsv")),
                         read(os.path.join(GIVEN, "zarup1", "features", "Frur.tsv")))
        arca = rows(os.path.join(DATA, "zarup1", "features", "Arca.tsv"))
        for r in rows(os.path.join(GIVEN, "zarup1", "features", "Arca.tsv")):
            self.assertIn(r, arca)

    def test_consensus_models_keep_the_listed_shape(self):
        given = rows(os.path.join(GIVEN, "consensus", "models.tsv"))
        trained = rows(os.path.join(DATA, "consensus", "models.tsv"))
        self.assertEqual([r[:6] + r[8:] for r in trained], [r[:6] + r[8:] for r in given])
        total = 0
        for t, model, kind, terms, first, last, offset, divisor, weights in trained:
            self.assertGreater(float(offset), 0)
            self.assertGreater(float(divisor), 0)
            lines = rows(os.path.join(DATA, "consensus", "terms", f"type{t}_model{model}.tsv"))
            total += len(lines)
            self.assertEqual(len(lines), int(terms))
            read_positions = [int(r[0]) for r in lines] + [int(r[2]) for r in lines if r[2] != "-"]
            self.assertEqual((min(read_positions), max(read_positions)), (int(first), int(last)))
            self.assertEqual(len({tuple(r[:4]) for r in lines}), len(lines))
            for r in lines:
                self.assertNotEqual(float(r[4]), 0.0)
                self.assertLessEqual(abs(float(r[4])), 1.0)
                if weights == "positive":
                    self.assertGreater(float(r[4]), 0)
        self.assertEqual(total, 1357)

    def test_zarup1_features_keep_their_invariants(self):
        total, largest = 0, 0
        for key, name, window, count, intercept in rows(os.path.join(DATA, "zarup1", "models.tsv")):
            features = rows(os.path.join(DATA, "zarup1", "features", f"{key}.tsv"))
            self.assertEqual(len(features), int(count), key)
            total += len(features)
            largest = max(largest, len(features))
            order = [(int(f[1]), int(f[2])) for f in features]
            self.assertEqual(order, sorted(set(order)), key)
            for letters, code, start, end, weight in features:
                self.assertTrue(0 <= int(start) <= int(end) <= int(window) - 2, key)
                self.assertLessEqual(int(end) - int(start) + 1, 8, key)
                self.assertRegex(weight, r"^-?\d+\.\d{6}$")
        self.assertEqual((total, largest), (1296, 180))


if __name__ == "__main__":
    unittest.main()
