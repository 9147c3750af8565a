"""The site-model generator: incomplete data are refused, complete data are emitted, broken data stop it.

Each case copies data/sites into a temporary folder with the model data as given before training
(data/sites/given), changes it there and runs the generator on it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "data", "sites"))
GENERATOR = os.path.join(SOURCE, "gen_site_models.py")


def read(path):
    with open(path) as f:
        return f.read()


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.data = os.path.join(self.folder, "sites")
        shutil.copytree(SOURCE, self.data, ignore=shutil.ignore_patterns("sources", "__pycache__"))
        for model_set in ("matrix", "consensus", "zarup1"):
            shutil.rmtree(os.path.join(self.data, model_set))
            shutil.copytree(os.path.join(self.data, "given", model_set), os.path.join(self.data, model_set))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def generate(self, model_set):
        output = os.path.join(self.folder, "models.inc")
        run = subprocess.run([sys.executable, GENERATOR, model_set, output, "--data", self.data],
                             capture_output=True, text=True)
        text = read(output) if run.returncode == 0 else ""
        return run, text

    def write(self, relative, text):
        with open(os.path.join(self.data, relative), "w") as f:
            f.write(text)

    def test_matrices_of_a_type_are_emitted_once_all_are_complete(self):
        run, text = self.generate("matrix")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("kType1Nucleotide1, \"nucleotide matrix 1\"", text)
        self.assertIn("nullptr, \"class matrix R/Y\"", text)
        self.assertNotIn("kType2Nucleotide1", text)  # only positions 5 to 9 are known
        self.assertIn("site type 2, nucleotide matrix 1", run.stderr)

        for kind, rows, count in (("class", ("R", "Y"), 13), ("adjacent", ("RR", "RY", "YR", "YY"), 12),
                                  ("gapped", ("RR", "RY", "YR", "YY"), 11)):
            for partition, names in (("RY", rows), ("WS", tuple(r.replace("R", "W").replace("Y", "S") for r in rows))):
                share = [1000 // len(names)] * count
                lines = ["row\t" + "\t".join(str(p) for p in range(1, count + 1))]
                lines += [name + "\t" + "\t".join(str(v) for v in share) for name in names]
                self.write(f"matrix/weights/type1_{kind}_{partition}.tsv", "\n".join(lines) + "\n")
        run, text = self.generate("matrix")
        self.assertEqual(run.returncode, 0, run.stderr)
        type1 = text[text.index("kSiteType1Models[]"):text.index("kSiteType2Models[]")]
        self.assertNotIn("nullptr", type1)
        self.assertNotIn("site type 1,", run.stderr)

    def test_broken_matrix_tables_stop_the_generator(self):
        table = os.path.join(self.data, "matrix/weights/type1_class_MK.tsv")
        original = read(table)
        cases = {
            "a position that does not add up to 1000": original.replace("M\t150", "M\t160"),
            "rows in the wrong order": original.replace("M\t", "X\t").replace("K\t", "M\t").replace("X\t", "K\t"),
            "a position beyond the window": original.replace("\t13\n", "\t14\n"),
            "an entry that is no integer": original.replace("M\t150", "M\t15.0"),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.write("matrix/weights/type1_class_MK.tsv", text)
                run, _ = self.generate("matrix")
                self.assertEqual(run.returncode, 1)
                self.assertIn("type1_class_MK.tsv", run.stderr)
        self.write("matrix/weights/type1_class_MK.tsv", original)
        self.write("matrix/weights/type9_nucleotide1.tsv", "row\t1\n")
        run, _ = self.generate("matrix")
        self.assertEqual(run.returncode, 1)
        self.assertIn("belongs to no model", run.stderr)

    def test_consensus_terms_are_emitted_only_when_all_are_there(self):
        run, text = self.generate("consensus")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("kType1Model1Terms, true", text)
        self.assertIn("{}, false, \"model 2 (class)\"", text)
        terms = os.path.join(self.data, "consensus/terms/type1_model1.tsv")
        original = read(terms)
        cases = {
            "a letter term in a class position": original.replace("1\tT\t", "1\tK\t"),
            "a zero weight": original.replace("+0.438", "+0.000"),
            "one term too many": original + "2\tA\t-\t-\t+0.100\n",
            "a term repeated": original.replace("3\tG\t-\t-\t-0.156", "3\tT\t-\t-\t-0.156"),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.write("consensus/terms/type1_model1.tsv", text)
                run, _ = self.generate("consensus")
                self.assertEqual(run.returncode, 1, name)
        self.write("consensus/terms/type1_model1.tsv", original.replace("13\tA\t-\t-\t+0.259\n", ""))
        run, text = self.generate("consensus")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotIn("kType1Model1Terms", text)

    def test_zarup1_features_keep_their_invariants(self):
        features = os.path.join(self.data, "zarup1/features/Frur.tsv")
        original = read(features)
        cases = {
            "a code that does not match its letters": original.replace("aa\t0\t", "aa\t1\t"),
            "a region past the window": original.replace("ct\t13\t1\t3", "ct\t13\t1\t21"),
            "features out of order": original.replace("ga\t8\t", "cg\t14\t"),
            "a weight without six decimals": original.replace("0.814210", "0.81421"),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.write("zarup1/features/Frur.tsv", text)
                run, _ = self.generate("zarup1")
                self.assertEqual(run.returncode, 1, name)
        self.write("zarup1/features/Frur.tsv", original)
        run, text = self.generate("zarup1")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn('{"Frur", "Frur.txt_22r", 22, 8, -1.366949, kFrurFeatures}', text)
        self.assertIn('{"Arca", "Arca.txt_28c", 28, 48, -0.900081, {}}', text)


if __name__ == "__main__":
    unittest.main()
