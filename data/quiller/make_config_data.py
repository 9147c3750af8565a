#!/usr/bin/env python3
"""Writes the data-derived files of quiller's configuration folder.

Sources, both from Debian's emboss-data package (6.6.0+dfsg-12, /usr/share/EMBOSS/data):
- EGC.<n>: the NCBI genetic codes ("Obtained from: http://www3.ncbi.nlm.nih.gov/Taxonomy/Utils/wprintgc.cgi").
  Table 11 (bacteria, archaea, plastids) gives "lam.cod" and the index stage's "codons.tab"; table 4
  (Mycoplasma and Spiroplasma, where UGA reads tryptophan) gives "myc.cod".
- Erna.melt: RNA nearest-neighbour stacking free energies at 25 C (Freier et al. 1986, PNAS 83:9373).
  They become the doublet stem weights of the helicity files "s_033.fil" and "s_336.fil"; the hairpin
  loop weights extrapolate the 3-nt loop initiation penalty by the Jacobson-Stockmayer loop entropy.

Usage: make_config_data.py [EMBOSS data folder] [output folder]
       (defaults: /usr/share/EMBOSS/data and quiller/config beside this repository's data/ folder)
"""

import math

import pathlib
import sys

THREE_LETTER = {
    "A": "Ala", "R": "Arg", "N": "Asn", "D": "Asp", "C": "Cys", "Q": "Gln", "E": "Glu", "G": "Gly",
    "H": "His", "I": "Ile", "L": "Leu", "K": "Lys", "M": "Met", "F": "Phe", "P": "Pro", "S": "Ser",
    "T": "Thr", "W": "Trp", "Y": "Tyr", "V": "Val", "*": "End",
}
# The 21 names in a fixed order: the twenty amino acids alphabetically by one-letter code, then the stop.
NAMES = [THREE_LETTER[c] for c in "ACDEFGHIKLMNPQRSTVWY*"]


def read_table(path):
    fields = {}
    for line in path.read_text(encoding="latin-1").splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            fields[key.strip()] = value.strip()
    codons = [(a + b + c).lower() for a, b, c in zip(fields["Base1"], fields["Base2"], fields["Base3"])]
    if len(codons) != 64 or len(fields["AAs"]) != 64 or len(set(codons)) != 64:
        raise SystemExit(f"{path}: not a 64-codon table")
    return codons, fields["AAs"], fields["Starts"]


def lines_of(words, per_line=16):
    return [" ".join(words[i:i + per_line]) for i in range(0, len(words), per_line)]


def gene_index_table(codons, amino_acids):
    """Stage 3: 21 names, 64 replacement words, 64 codons; each read starts on a new line."""
    words = [THREE_LETTER[a] for a in amino_acids]
    return "\n".join([" ".join(NAMES)] + lines_of(words) + lines_of(codons)) + "\n"


def index_stage_table(codons, amino_acids):
    """Stage 6: 21 names; one class per codon with its amino acid; (codon, usable mark) pairs, stops
    unusable; 64 replacement words; 64 codons."""
    words = [THREE_LETTER[a] for a in amino_acids]
    pairs = [f"{codon} {0 if aa == '*' else 1}" for codon, aa in zip(codons, amino_acids)]
    return "\n".join([" ".join(NAMES)] + lines_of(words) + lines_of(pairs, 8) + lines_of(words)
                     + lines_of(codons)) + "\n"


# Doublets in the order the helicity files list their weights, each with the Erna.melt row of its
# nearest-neighbour stack (a doublet and its reverse complement close the same stack).
DOUBLETS = [("aa/tt", "AA TT"), ("at", "AT AT"), ("ta", "TA TA"), ("ca/tg", "CA TG"), ("ct/ag", "AG CT"),
            ("ga/tc", "GA TC"), ("gt/ac", "AC GT"), ("cg", "CG CG"), ("gc", "GC GC"), ("gg/cc", "CC GG")]
# Weights are tenths of kcal/mol; the helicity divides by this factor to give kcal/mol again.
ENERGY_SCALE = 10
# Hairpin loop initiation penalty of a 3-nt loop, kcal/mol (Turner nearest-neighbour rules), extended to
# longer loops by 1.75 RT ln(n / 3) at the temperature of Erna.melt (25 C).
LOOP3_PENALTY = 5.4
RT = 1.98717e-3 * 298.15
MIN_LOOP = 3
MAX_LOOP = 9


def stacking_weights(path):
    energies = {}
    for line in path.read_text(encoding="latin-1").splitlines():
        fields = line.split()
        if len(fields) == 5 and not line.startswith("#"):
            energies[fields[0] + " " + fields[1]] = float(fields[4])
    return [round(ENERGY_SCALE * energies[pair]) for _, pair in DOUBLETS]


def loop_weights():
    weights = []
    for n in range(1, MAX_LOOP + 1):
        if n < MIN_LOOP:
            weights.append(-999)   # a loop this short cannot close a hairpin; never scanned
        else:
            penalty = LOOP3_PENALTY + 1.75 * RT * math.log(n / MIN_LOOP)
            weights.append(-round(ENERGY_SCALE * penalty))
    return weights


def helicity_file(output, piece_length, doublets, loops):
    return (f"'vse.cdr' '{output}' minstem 3 maxstem 6 minloop {MIN_LOOP} maxloop {MAX_LOOP} nach 0 end 0\n"
            f"{piece_length} piece '\"5_end'\n"
            "'<only_for_1>'\n"
            "tsmin 0.1 tsmax 1.0 emat 0.0 esig 0.0 flag00 .false. ist 0 ivst 0 ivasa_ivesc 2 3 ivspra 1\n"
            f"doublets {' '.join(str(w) for w in doublets)}\n"
            f"popcf {ENERGY_SCALE}.0 maxpet {len(loops)} end\n"
            f"{' '.join(str(w) for w in loops)}\n")


def main():
    source = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/EMBOSS/data")
    here = pathlib.Path(__file__).resolve().parent
    target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else here.parent.parent / "quiller" / "config"
    bacterial = read_table(source / "EGC.11")
    mycoplasma = read_table(source / "EGC.4")
    (target / "lam.cod").write_text(gene_index_table(*bacterial[:2]))
    (target / "myc.cod").write_text(gene_index_table(*mycoplasma[:2]))
    (target / "codons.tab").write_text(index_stage_table(*bacterial[:2]))
    doublets = stacking_weights(source / "Erna.melt")
    loops = loop_weights()
    (target / "s_033.fil").write_text(helicity_file("lci033.lci", 33, doublets, loops))
    (target / "s_336.fil").write_text(helicity_file("lci336.lci", 336, doublets, loops))
    codons, amino_acids, starts = bacterial
    print("table 11 starts:", " ".join(c for c, s in zip(codons, starts) if s == "M"))
    print("table 11 stops: ", " ".join(c for c, a in zip(codons, amino_acids) if a == "*"))


if __name__ == "__main__":
    main()
