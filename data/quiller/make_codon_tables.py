#!/usr/bin/env python3
"""Writes the codon-table files of quiller's configuration folder from the NCBI genetic-code tables.

Source: the NCBI genetic codes as shipped by Debian's emboss-data package (/usr/share/EMBOSS/data/EGC.<n>,
"Obtained from: http://www3.ncbi.nlm.nih.gov/Taxonomy/Utils/wprintgc.cgi"). Table 11 (bacteria, archaea,
plastids) gives "lam.cod" and the index stage's "codons.tab"; table 4 (Mycoplasma and Spiroplasma, where
UGA reads tryptophan) gives "myc.cod".

Usage: make_codon_tables.py [EMBOSS data folder] [output folder]
       (defaults: /usr/share/EMBOSS/data and quiller/config beside this repository's data/ folder)
"""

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


def main():
    source = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/EMBOSS/data")
    here = pathlib.Path(__file__).resolve().parent
    target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else here.parent.parent / "quiller" / "config"
    bacterial = read_table(source / "EGC.11")
    mycoplasma = read_table(source / "EGC.4")
    (target / "lam.cod").write_text(gene_index_table(*bacterial[:2]))
    (target / "myc.cod").write_text(gene_index_table(*mycoplasma[:2]))
    (target / "codons.tab").write_text(index_stage_table(*bacterial[:2]))
    codons, amino_acids, starts = bacterial
    print("table 11 starts:", " ".join(c for c, s in zip(codons, starts) if s == "M"))
    print("table 11 stops: ", " ".join(c for c, a in zip(codons, amino_acids) if a == "*"))


if __name__ == "__main__":
    main()
